// The view transform. The model is centred and scaled to a sphere of model_radius units, turned,
// then magnified in x and y only and set back in depth, so that every vertex stays well in front
// of the eye of the library's projection (at VIEW_DISTANCE) whatever the view: nothing reaches
// the projection's divide by zero. Magnifying before the projection keeps the graph's integer
// projection exact to a pixel. The graph projection mirrors x and y, where the polygon one does
// not; graphs are mirrored first so that both formats show the same way up.
#include "viewer/render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/types.h"
#include "runtime/int16.h"
#include "surface/graphics.h"

namespace wkview {
namespace {

using wirekit::matrix;
using wirekit::point;
using wirekit::polygon;
using wirekit::vector;

constexpr float model_radius = 1000;
constexpr float eye_distance = 3 * model_radius;  // from the eye to the model's centre
constexpr float depth = wirekit::VIEW_DISTANCE - eye_distance;  // z of the model's centre
// Largest magnification: x and y stay inside the 16 bits the graph projection takes.
constexpr float max_magnification = 32000 / model_radius;
constexpr float parallel_scale = wirekit::VIEW_DISTANCE / eye_distance;  // as at the centre
constexpr int centre_x = 320, centre_y = 240;
constexpr int clip_colour = 8;
constexpr int scene_colours[] = {14, 11, 10, 13, 12, 9, 15, 3, 2, 5, 6, 4};

struct Bounds {
  double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::max()};
  double hi[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                  std::numeric_limits<double>::lowest()};
  bool empty = true;
  void add(const vector& v) {
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], double{v[static_cast<std::int16_t>(i)]});
      hi[i] = std::max(hi[i], double{v[static_cast<std::int16_t>(i)]});
    }
    empty = false;
  }
};

Bounds bounds_of(Model& m) {
  Bounds b;
  for (const auto& p : m.polygons) {
    for (const point* v = p->Head(); v != nullptr; v = v->Next()) b.add(v->coords());
  }
  if (m.graph) {
    for (std::int16_t i = 0; i < m.graph->Numpts(); ++i) b.add((*m.graph)[i]);
  }
  return b;
}

matrix normalisation(const Bounds& b) {
  if (b.empty) return matrix().Identity();
  double centre[3], radius2 = 0;
  for (int i = 0; i < 3; ++i) {
    centre[i] = b.lo[i] / 2 + b.hi[i] / 2;
    const double half = b.hi[i] / 2 - b.lo[i] / 2;
    radius2 += half * half;
  }
  const double radius = std::sqrt(radius2);
  const float s = radius > 0 && std::isfinite(radius) ? static_cast<float>(model_radius / radius) : 1.0f;
  return matrix().translate(static_cast<float>(-centre[0]), static_cast<float>(-centre[1]),
                            static_cast<float>(-centre[2])) *
         matrix().scale(s, s, s);
}

// Whether every vertex lies in front of the eye. Always so for vertices of weight 1; a
// scene's other weights take part in the transform as the library's product gives them.
bool in_front(const polygon& p) {
  for (const point* v = p.Head(); v != nullptr; v = v->Next()) {
    if (!(v->z() < wirekit::VIEW_DISTANCE - 1)) return false;
  }
  return true;
}

void draw_rect(const Rect& r) {
  setcolor(clip_colour);
  rectangle(r.left, r.top, r.right, r.bottom);
}

void clip_to(polygon& p, const Rect& r) {
  p.SetClipRect(static_cast<float>(r.left), static_cast<float>(r.top),
                static_cast<float>(r.right), static_cast<float>(r.bottom));
  p.Clip();
}

}  // namespace

Renderer::Renderer(Model& model) : model_(model), normalise_(normalisation(bounds_of(model))) {
  if (model_.graph) work_ = std::make_unique<wirekit::graph>(*model_.graph);
  fitted_ = fit();
}

matrix Renderer::transform(const View& v) const {
  const float m = std::min(fitted_ * v.zoom, max_magnification);
  const bool mirror = v.perspective && model_.graph != nullptr;
  const float s = v.perspective ? (mirror ? -m : m) : m * parallel_scale;
  return normalise_ * matrix().Yrotate(v.angle_y) * matrix().Xrotate(v.angle_x) *
         matrix().Zrotate(v.angle_z) * matrix().scale(s, s, 1) * matrix().translate(0, 0, depth);
}

// The box of the picture `v` shows, in the units of the projection (pixels from the point
// that Tx and Ty place), measured by drawing nothing: the model is transformed and projected
// as draw does it, and its vertices read back.
Renderer::Extent Renderer::extent(const View& v) {
  const matrix m = transform(v);
  Extent e;
  const auto add = [&e](const vector& p) {
    e.lo_x = std::min(e.lo_x, double{p[0]});
    e.hi_x = std::max(e.hi_x, double{p[0]});
    e.lo_y = std::min(e.lo_y, double{p[1]});
    e.hi_y = std::max(e.hi_y, double{p[1]});
  };
  for (const auto& source : model_.polygons) {
    if (source->Numpts() == 0) continue;
    polygon p(*source);
    p.Apply(m);
    if (v.perspective) {
      if (!in_front(p)) continue;
      p.Project();
    }
    for (const point* q = p.Head(); q != nullptr; q = q->Next()) add(q->coords());
  }
  if (work_) {
    reset_work();
    work_->Apply(m);
    if (v.perspective) work_->Project();
    for (std::int16_t i = 0; i < work_->Numpts(); ++i) add((*work_)[i]);
  }
  return e;
}

// The magnification that makes the start view's picture, centred, reach 80% of the screen's
// width or height, and the shift that centres it (for the start view and for its parallel
// projection): the picture's box is measured at a known magnification, which scales it
// linearly, as it magnifies x and y before the projection. A perspective picture is not
// symmetric about the model's centre (its near side shows larger), so its box is centred, not
// the model.
float Renderer::fit() {
  constexpr float probe = 16;
  fitted_ = probe;
  View v = start_view();
  const Extent seen = extent(v);
  v.perspective = false;
  const Extent flat = extent(v);
  const double w = seen.hi_x - seen.lo_x, h = seen.hi_y - seen.lo_y;
  double scale = std::numeric_limits<double>::max();
  if (w > 0) scale = std::min(scale, 0.8 * (2 * centre_x) / w);
  if (h > 0) scale = std::min(scale, 0.8 * (2 * centre_y) / h);
  if (!(w >= 0) || scale == std::numeric_limits<double>::max()) return 1;  // empty or a point
  const double fitted = std::min(double{probe} * scale, double{max_magnification});
  const double ratio = fitted / probe;
  centring_ = {-(seen.lo_x + seen.hi_x) / 2 * ratio, -(seen.lo_y + seen.hi_y) / 2 * ratio};
  if (flat.hi_x >= flat.lo_x)
    flat_centring_ = {-(flat.lo_x + flat.hi_x) / 2 * ratio, -(flat.lo_y + flat.hi_y) / 2 * ratio};
  return static_cast<float>(fitted);
}

// Where the picture's centre goes for `v`: the screen's centre, moved by the user, and the
// shift that centres the fitted picture, growing with the magnification as the picture does.
void Renderer::place(const View& v, float& tx, float& ty) const {
  const double ratio = std::min(fitted_ * v.zoom, max_magnification) / fitted_;
  const Shift& s = v.perspective ? centring_ : flat_centring_;
  tx = static_cast<float>(std::lround(centre_x + v.move_x + s.x * ratio));
  ty = static_cast<float>(std::lround(centre_y + v.move_y + s.y * ratio));
}

// The working graph's vertices back to the file's, before a frame's transform.
void Renderer::reset_work() {
  for (std::int16_t i = 0; i < work_->Numpts(); ++i) (*work_)[i] = (*model_.graph)[i];
}

void Renderer::draw(const View& v) {
  const matrix m = transform(v);
  if (model_.graph) draw_graph(v, m);
  else draw_scene(v, m);
  if (v.clip) draw_rect(v.clip_rect);
}

void Renderer::draw_scene(const View& v, const matrix& m) {
  int n = 0;
  for (const auto& source : model_.polygons) {
    const int colour = scene_colours[n++ % std::size(scene_colours)];
    if (source->Numpts() == 0) continue;
    polygon p(*source);
    p.Apply(m);
    if (v.perspective) {
      if (!in_front(p)) continue;
      p.Project();
    }
    place(v, p.Tx, p.Ty);
    if (v.clip) clip_to(p, v.clip_rect);
    setcolor(colour);
    p.Draw();
  }
}

void Renderer::draw_graph(const View& v, const matrix& m) {
  reset_work();
  wirekit::graph& g = *work_;
  g.Apply(m);
  if (v.perspective) g.Project();
  float tx = 0, ty = 0;
  place(v, tx, ty);
  g.Tx = wirekit::runtime::trunc_to_int16(tx);
  g.Ty = wirekit::runtime::trunc_to_int16(ty);
  if (v.clip) draw_graph_clipped(v);
  else g.Draw();
}

// Each edge as a polygon of its two ends, cut by the same Sutherland-Hodgman clip as a scene.
void Renderer::draw_graph_clipped(const View& v) {
  wirekit::graph& g = *work_;
  int colour = -1;
  for (std::int16_t i = 0; i < g.Numedges(); ++i) {
    const wirekit::edge& e = g.edge_array(i);
    if (e.from < 0 || e.from >= g.Numpts() || e.to < 0 || e.to >= g.Numpts()) continue;
    polygon p;
    p.Insert(point(g[e.from]));
    p.Insert(point(g[e.to]));
    p.Tx = g.Tx;
    p.Ty = g.Ty;
    clip_to(p, v.clip_rect);
    if (e.color != colour) setcolor(colour = e.color);
    p.Draw();
  }
}

}  // namespace wkview
