// polygon: the vertex list, transforms, perspective, drawing, and Sutherland-Hodgman clipping.
#include "geometry/polygon.h"

#include <cfloat>
#include <cmath>

#include "runtime/check.h"
#include "runtime/int16.h"
#include "surface/graphics.h"

namespace wirekit {
namespace {

// Whether (x, y) lies strictly on the inner side of the boundary with this code at position b
// (its x for LEFT and RIGHT, its y for TOP and BOTTOM); a point on the boundary is outside.
template <std::uint8_t Code>
bool inner(float b, float x, float y) {
  if constexpr (Code == TOP) return b < y;
  if constexpr (Code == BOTTOM) return b > y;
  if constexpr (Code == LEFT) return b < x;
  return b > x;  // RIGHT
}

// Position of a boundary: x for the sides, y for the top and bottom.
float position(const ClipLine& edge) {
  const std::uint8_t code = edge.clipExtreme;
  return (code == LEFT || code == RIGHT) ? edge.endpoint0.coords[0] : edge.endpoint0.coords[1];
}

BOOLEAN inner_side(std::uint8_t code, float b, float x, float y) {
  switch (code) {
    case TOP: return inner<TOP>(b, x, y);
    case BOTTOM: return inner<BOTTOM>(b, x, y);
    case LEFT: return inner<LEFT>(b, x, y);
    case RIGHT: return inner<RIGHT>(b, x, y);
    default: return 0;
  }
}

// A coordinate c of the polygon's own frame, moved by whole steps of its last bit until drawn
// with the offset t it lies within [lo, hi]: c - t + t need not give back what was meant, and
// truncated to a pixel a crossing could land one pixel outside the rectangle. Without an offset
// nothing moves. False when a few steps do not reach the range.
[[gnu::noinline]] bool settle_slowly(float& c, float t, float lo, float hi) {
  for (int step = 0; step < 8; ++step) {
    const float drawn = c + t;
    if (drawn < lo) c = std::nextafter(c, INFINITY);
    else if (drawn > hi) c = std::nextafter(c, -INFINITY);
    else return true;
  }
  return !(c + t < lo) && !(c + t > hi);  // NaN passes: nothing to settle
}

inline bool settle(float& c, float t, float lo, float hi) {
  const float drawn = c + t;
  if (!(drawn < lo) && !(drawn > hi)) return true;
  return settle_slowly(c, t, lo, hi);
}

// A double as a float, past the float range as an infinity (a conversion out of range is not
// defined).
float narrow(double v) {
  if (v > FLT_MAX) return INFINITY;
  if (v < -FLT_MAX) return -INFINITY;
  return static_cast<float>(v);
}

// The interpolated coordinate of a crossing: within the drawn span of the segment's two ends,
// or failing that the end it starts from, which is.
float along(double value, float t, float s, float p) {
  float c = narrow(value) - t;
  const float a = s + t, b = p + t;
  if (!settle(c, t, a < b ? a : b, a < b ? b : a)) c = s;
  return c;
}

// The free coordinate where the line through (b0, c0) and (b1, c1) meets the boundary at b:
// the product first, then the division, then the start added. A line parallel to the boundary
// meets it nowhere (or everywhere): the start's own coordinate stands in for the crossing.
double on_line(double b, double b0, double c0, double b1, double c1) {
  if (b1 == b0) return c0;
  return ((b - b0) * (c1 - c0)) / (b1 - b0) + c0;
}

// Which of the segment's crossings with the boundary is wanted: where the clip pass cuts an edge
// whose ends lie on either side, kept between them once drawn; or, for ends on one side (asked
// for directly), the crossing with the whole line, wherever it lies.
enum class Span { kept, whole_line };

// Where the segment from (sx, sy) to (px, py), moved by (tx, ty), crosses the boundary at b,
// stored back in the polygon's own frame into `out`'s x and y: once drawn on the boundary or
// just on its inner side (and, kept, between the ends along it). The sums with the offset are
// float, the line's equation double.
template <std::uint8_t Code>
void cross(float b, float tx, float ty, float sx, float sy, float px, float py, Span span,
           point& out) {
  const double x0 = sx + tx, y0 = sy + ty;
  const double x1 = px + tx, y1 = py + ty;
  constexpr bool keeps_greater = Code == LEFT || Code == TOP;
  const float lo = keeps_greater ? b : -INFINITY, hi = keeps_greater ? INFINITY : b;
  if constexpr (Code == LEFT || Code == RIGHT) {
    float x = b - tx;
    settle(x, tx, lo, hi);
    out.rep.coords[0] = x;
    const double y = on_line(b, x0, y0, x1, y1);
    out.rep.coords[1] = span == Span::kept ? along(y, ty, sy, py) : narrow(y) - ty;
  } else {
    float y = b - ty;
    settle(y, ty, lo, hi);
    out.rep.coords[1] = y;
    const double x = on_line(b, y0, x0, y1, x1);
    out.rep.coords[0] = span == Span::kept ? along(x, tx, sx, px) : narrow(x) - tx;
  }
}

// A new vertex at the crossing of an edge the pass cuts: id -1, z 0, w 1.
template <std::uint8_t Code>
point* new_crossing(float b, float tx, float ty, float sx, float sy, float px,
                                      float py) {
  point* c = new point;
  cross<Code>(b, tx, ty, sx, sy, px, py, Span::kept, *c);
  return c;
}

// The crossing of the segment with the boundary, as Intersect gives it: kept between the ends
// when they lie on either side of it, else on the whole line.
template <std::uint8_t Code>
void crossing_of(float b, float tx, float ty, float sx, float sy, float px, float py,
                 point& out) {
  const bool either_side = inner<Code>(b, sx + tx, sy + ty) != inner<Code>(b, px + tx, py + ty);
  cross<Code>(b, tx, ty, sx, sy, px, py, either_side ? Span::kept : Span::whole_line, out);
}

}  // namespace

polygon::polygon() = default;

polygon::polygon(const polygon& poly) : Tx(poly.Tx), Ty(poly.Ty), numpts(poly.Numpts()) {
  const point* external = poly.Head();
  if (external == nullptr) return;
  vp = new point(*external);
  trav = vp;
  for (external = external->Next(); external != nullptr; external = external->Next()) {
    point* copy = new point(*external);
    trav->SetNext(copy);
    trav = copy;
  }
  last = trav;
  last->SetNext(nullptr);
}

polygon::~polygon() {
  if (vp != nullptr) delete_point_list(vp);
}

std::int16_t polygon::Insert(const point& p) {
  point* copy = new point(p);
  copy->SetId(numpts);
  copy->SetNext(nullptr);
  if (vp == nullptr) {
    vp = copy;
  } else {
    last->SetNext(copy);
  }
  last = copy;
  numpts = static_cast<std::int16_t>(numpts + 1);
  return static_cast<std::int16_t>(numpts - 1);
}

point& polygon::operator[](std::int16_t i) {
  WIREKIT_CHECK(i>=0);
  WIREKIT_CHECK(i<numpts);
  trav = vp;
  for (std::int16_t cur = 0; cur < i; ++cur) trav = trav->Next();
  return *trav;
}

// The corners are made in locals and copied into every place that holds them: read back from
// the members, each would wait on the partial stores that had just written it.
void polygon::SetClipRect(float uplx, float uply, float dnrx, float dnry) {
  clipXmin = uplx;
  clipYmin = dnry;
  clipXmax = dnrx;
  clipYmax = uply;
  const vector ul(uplx, uply, 0, 1), dl(uplx, dnry, 0, 1);
  const vector ur(dnrx, uply, 0, 1), dr(dnrx, dnry, 0, 1);
  upleft = ul;
  dnleft = dl;
  upright = ur;
  dnright = dr;
  Left.Initialize(ul, dl);
  Left.clipExtreme = LEFT;
  Right.Initialize(ur, dr);
  Right.clipExtreme = RIGHT;
  Bottom.Initialize(dl, dr);
  Bottom.clipExtreme = BOTTOM;
  Top.Initialize(ul, ur);
  Top.clipExtreme = TOP;
}

void polygon::Apply(const matrix& m) {
  const matrix local = m;
  for (trav = vp; trav != nullptr; trav = trav->Next()) trav->Apply(local);
}

void polygon::Apply_projection(matrix& m) {
  for (trav = vp; trav != nullptr; trav = trav->Next()) {
    m.Project(trav->z());
    trav->Apply(m);
  }
}

void polygon::Project() {
  for (trav = vp; trav != nullptr; trav = trav->Next()) {
    const float x = trav->x(), y = trav->y(), z = trav->z();
    WIREKIT_CHECK((z-VIEW_DISTANCE) != 0);
    const float xp = (x * VIEW_DISTANCE) / (z - VIEW_DISTANCE);
    const float yp = (y * VIEW_DISTANCE) / (z - VIEW_DISTANCE);
    (*trav)[0] = -xp;
    (*trav)[1] = -yp;
  }
}

void polygon::line_between(const point& a, const point& b) const {
  using runtime::trunc_to_int16;
  line(trunc_to_int16(a.x() + Tx), trunc_to_int16(a.y() + Ty), trunc_to_int16(b.x() + Tx),
       trunc_to_int16(b.y() + Ty));
}

void polygon::Draw() {
  if (vp == nullptr || vp->Next() == nullptr) return;
  const point* left = vp;
  const point first_corner = *vp;  // leftx, lefty
  trav = vp->Next();
  line_between(*left, *trav);
  while (trav->Next() != nullptr) {
    left = trav;
    trav = trav->Next();
    line_between(*left, *trav);
  }
  line_between(*trav, first_corner);
}

void polygon::Apply_and_Draw(const matrix& m) {
  Apply(m);
  Draw();
}

BOOLEAN polygon::Inside(const point& testpoint, const ClipLine& clipBoundary) {
  WIREKIT_CHECK((clipBoundary.clipExtreme==TOP)||(clipBoundary.clipExtreme==BOTTOM)||
                (clipBoundary.clipExtreme==LEFT)||(clipBoundary.clipExtreme==RIGHT));
  // The boundary's position is its first endpoint.
  return inner_side(clipBoundary.clipExtreme, position(clipBoundary), testpoint.x() + Tx,
                    testpoint.y() + Ty);
}

// Computed where Inside judges, at (x + Tx, y + Ty), and stored back in the polygon's own
// frame, so that once drawn the crossing lies on the boundary. For a code that is none of the
// four the crossing is (0, 0, 0, 1).
point polygon::Intersect(point first, point second, ClipLine edge) {
  return crossing(first, second, edge);
}

point polygon::crossing(const point& first, const point& second, const ClipLine& edge) const {
  point c(0, 0, 0, 1);
  const float b = position(edge);
  const float sx = first.x(), sy = first.y(), px = second.x(), py = second.y();
  switch (edge.clipExtreme) {
    case LEFT: crossing_of<LEFT>(b, Tx, Ty, sx, sy, px, py, c); break;
    case RIGHT: crossing_of<RIGHT>(b, Tx, Ty, sx, sy, px, py, c); break;
    case BOTTOM: crossing_of<BOTTOM>(b, Tx, Ty, sx, sy, px, py, c); break;
    case TOP: crossing_of<TOP>(b, Tx, Ty, sx, sy, px, py, c); break;
    default: break;
  }
  return c;
}

point* polygon::polygon_clip(point* Inpoly, const ClipLine& clipBoundary) {
  if (Inpoly == nullptr) return nullptr;
  const point* in_last = Inpoly;
  while (in_last->Next() != nullptr) in_last = in_last->Next();
  Pass out;
  clip_pass(Inpoly, in_last, clipBoundary, out);
  return out.head;
}

// One pass. The first question goes through Inside itself, which checks the boundary's code;
// the pass then runs with that code fixed, so that each vertex costs one comparison.
void polygon::clip_pass(point* Inpoly, const point* in_last, const ClipLine& clipBoundary,
                        Pass& out) {
  const BOOLEAN s_inside = Inside(*in_last, clipBoundary);
  const float b = position(clipBoundary);
  switch (clipBoundary.clipExtreme) {
    case LEFT: side_pass<LEFT>(Inpoly, in_last, s_inside, b, out); break;
    case RIGHT: side_pass<RIGHT>(Inpoly, in_last, s_inside, b, out); break;
    case BOTTOM: side_pass<BOTTOM>(Inpoly, in_last, s_inside, b, out); break;
    default: side_pass<TOP>(Inpoly, in_last, s_inside, b, out); break;
  }
  trav = nullptr;
}

// The output is linked as it is made (a pointer to the link to fill stands in for a
// placeholder head node); (sx, sy) is the vertex before the current one, starting with the
// input's last. Each input node is freed as soon as it has been read, so that the node made
// next is the one just freed, still in the cache; a vertex that survives keeps its own node.
// The new list's last node and count come back with it, so that the next pass need not walk
// the list. The offset and the boundary are held in locals, which stores into the nodes
// cannot be taken to change.
template <std::uint8_t Code>
void polygon::side_pass(point* Inpoly, const point* in_last, BOOLEAN s_inside, float b, Pass& out) {
  const float tx = Tx, ty = Ty;
  point** link = &out.head;
  point* tail = nullptr;
  int count = 0;
  bool s_in = s_inside != 0;
  float sx = in_last->x(), sy = in_last->y();
  for (point* node = Inpoly; node != nullptr;) {
    point* const next = node->next;
    const float px = node->x(), py = node->y();
    const bool p_in = inner<Code>(b, px + tx, py + ty);
    if (p_in != s_in) {
      point* c = new_crossing<Code>(b, tx, ty, sx, sy, px, py);
      *link = c;
      link = &c->next;
      tail = c;
      ++count;
    }
    if (p_in) {
      // The copy of a surviving vertex carries its coordinates and id, nothing else.
      node->theta = 0;
      node->axis = 0;
      node->color = 0;
      *link = node;
      link = &node->next;
      tail = node;
      ++count;
    } else {
      delete node;
    }
    sx = px;
    sy = py;
    s_in = p_in;
    node = next;
  }
  *link = nullptr;
  out.last = tail;
  out.count = count;
}

void polygon::Clip() {
  const ClipLine* const order[] = {&Right, &Bottom, &Left, &Top};
  Pass out{vp, last, numpts};
  for (const ClipLine* boundary : order) {
    if (out.head == nullptr) break;
    point* const in = out.head;
    const point* const in_last = out.last;
    out = Pass{};
    clip_pass(in, in_last, *boundary, out);
  }
  vp = out.head;
  last = out.last;
  numpts = static_cast<std::int16_t>(out.count);
}

void polygon::delete_point_list(point* first) {
  point* cursor = first;
  while (cursor->Next() != nullptr) {
    point* done = cursor;
    cursor = cursor->Next();
    delete done;
  }
  delete cursor;
}

std::uint8_t polygon::CompOutCode(const vector& pt) const {
  std::uint8_t retcode = 0;
  const float x = pt[0], y = pt[1];
  if (y > clipYmax) {
    retcode = TOP;
  } else if (y < clipYmin) {
    retcode = BOTTOM;
  }
  if (x > clipXmax) {
    retcode |= RIGHT;
  } else if (x < clipXmin) {
    retcode |= LEFT;
  }
  return retcode;
}

}  // namespace wirekit
