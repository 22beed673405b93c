// graph: storage, growth by fresh copies, construction from polygons and graphs, transform,
// integer perspective and drawing.
#include "geometry/graph.h"

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <new>
#include <vector>

#include "geometry/point.h"
#include "geometry/polygon.h"
#include "runtime/int16.h"
#include "surface/graphics.h"

namespace wirekit {
namespace {

constexpr int max_capacity = 32767;

int clamp_count(int count, int capacity) { return std::clamp(count, 0, capacity); }
int clamp_capacity(int capacity) { return std::clamp(capacity, 0, max_capacity); }

// A pointer array of `n` empty slots.
template <class T>
T** new_slots(int n) {
  return new T*[static_cast<std::size_t>(n)]();
}

// Moves the elements from `index` on up by one slot; the array has room for one more.
template <class T>
void open_slot(T** slots, int count, int index) {
  for (int i = count; i > index; --i) slots[i] = slots[i - 1];
}

// Releases the element at `index` and moves the later ones down by one slot.
template <class T>
void close_slot(T** slots, int count, int index) {
  delete slots[index];
  for (int i = index + 1; i < count; ++i) slots[i - 1] = slots[i];
  slots[count - 1] = nullptr;
}

}  // namespace

graph::graph() = default;

graph::graph(std::int16_t num_pts, std::int16_t num_edges)
    : max_pts(static_cast<std::int16_t>(clamp_capacity(num_pts))),
      max_edges(static_cast<std::int16_t>(clamp_capacity(num_edges))),
      pts(new_slots<vector>(max_pts)),
      edges(new_slots<edge>(max_edges)) {}

graph::graph(std::int16_t num_pts, std::int16_t num_edges, std::int16_t maxpts,
             std::int16_t maxedges)
    : max_pts(static_cast<std::int16_t>(clamp_capacity(maxpts))),
      max_edges(static_cast<std::int16_t>(clamp_capacity(maxedges))),
      pts(new_slots<vector>(max_pts)),
      edges(new_slots<edge>(max_edges)) {
  numpts = static_cast<std::int16_t>(clamp_count(num_pts, max_pts));
  numedges = static_cast<std::int16_t>(clamp_count(num_edges, max_edges));
}

graph::graph(graph& copy)
    : colored(copy.colored),
      Tx(copy.Tx),
      Ty(copy.Ty),
      numpts(copy.Numpts()),
      numedges(copy.Numedges()),
      max_pts(copy.Max_pts()),
      max_edges(copy.Max_edges()),
      pts(new_slots<vector>(max_pts)),
      edges(new_slots<edge>(max_edges)) {
  for (std::int16_t i = 0; i < numpts; ++i) pts[i] = new vector(copy[i]);
  for (std::int16_t i = 0; i < numedges; ++i) {
    const edge& e = copy.edge_array(i);
    edges[i] = new edge{e.from, e.to, e.color};
  }
  initialized = 1;
}

graph::graph(const polygon& copy) {
  const int n = clamp_capacity(copy.Numpts());
  max_pts = max_edges = static_cast<std::int16_t>(n);
  pts = new_slots<vector>(n);
  edges = new_slots<edge>(n);
  int filled = 0;
  for (const point* v = copy.Head(); v != nullptr && filled < n; v = v->Next()) {
    pts[filled] = new vector;
    *pts[filled] = v->coords();
    ++filled;
  }
  numpts = numedges = static_cast<std::int16_t>(filled);
  for (int i = 0; i < filled; ++i)
    edges[i] = new edge{static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 1), 0};
  if (filled > 0) edges[filled - 1]->to = 0;  // the outline closes on the first vertex
  initialized = 1;
}

graph::~graph() {
  if (initialized == 1) {
    for (int i = 0; i < numpts; ++i) delete pts[i];
  }
  delete[] pts;
  for (int i = 0; i < numedges; ++i) delete edges[i];
  delete[] edges;
}

bool graph::vertex_in_use(int index) const {
  return index >= 0 && index < numpts && pts[index] != nullptr;
}

// The matrix is copied first: a store into a vertex could otherwise be taken to change it, and
// its sixteen elements would be read again for every vertex.
void graph::Apply(const matrix& m) {
  const matrix local = m;
  for (int i = 0; i < numpts; ++i) {
    if (pts[i] == nullptr) continue;
    const vector product = *pts[i] * local;
    *pts[i] = product;
  }
}

// Truncated to 16 bits as the Part's integers are, then computed in 32 bits so that products
// beyond the 16-bit range keep the right perspective instead of wrapping.
void graph::Project() {
  for (int i = 0; i < numpts; ++i) {
    if (pts[i] == nullptr) continue;
    vector& v = *pts[i];
    const std::int16_t x = runtime::trunc_to_int16(v[0]);
    const std::int16_t y = runtime::trunc_to_int16(v[1]);
    const std::int16_t z = runtime::trunc_to_int16(v[2]);
    WIREKIT_CHECK((z-VIEW_DISTANCE) != 0);
    const std::int32_t d = std::int32_t{z} - 200;
    v[0] = static_cast<float>(std::int32_t{x} * 200 / d);
    v[1] = static_cast<float>(std::int32_t{y} * 200 / d);
  }
}

// Edges whose ends name no vertex in use are passed over.
void graph::Draw() {
  const bool in_colour = colored == 1 && numedges > 0;
  std::int16_t curcolor = 0;
  if (in_colour) {
    curcolor = edges[0] != nullptr ? edges[0]->color : 0;
    setcolor(curcolor);
  }
  for (int i = 0; i < numedges; ++i) {
    const edge* e = edges[i];
    if (e == nullptr || !vertex_in_use(e->from) || !vertex_in_use(e->to)) continue;
    const vector& f = *pts[e->from];
    const vector& t = *pts[e->to];
    // Each sum is exact in double: a float and a 16-bit integer.
    const std::int16_t lx = runtime::trunc_to_int16(double{f[0]} + Tx);
    const std::int16_t ly = runtime::trunc_to_int16(double{f[1]} + Ty);
    const std::int16_t rx = runtime::trunc_to_int16(double{t[0]} + Tx);
    const std::int16_t ry = runtime::trunc_to_int16(double{t[1]} + Ty);
    if (in_colour && e->color != curcolor) {
      setcolor(e->color);
      curcolor = e->color;
    }
    line(lx, ly, rx, ry);
  }
}

std::int16_t graph::Replace_edge_component(int numargs, int old, int replace, ...) {
  (void)old;
  if (numargs < 1) return 0;
  std::vector<int> values(static_cast<std::size_t>(numargs - 1));  // promoted ints
  va_list args;
  va_start(args, replace);
  for (int& v : values) v = va_arg(args, int);
  va_end(args);
  std::int16_t result = 0;
  for (int i = 0; i < numedges; ++i) {
    edge* e = edges[i];
    if (e == nullptr) continue;
    for (std::size_t k = 0; k + 1 < values.size(); k += 2) {  // an unpaired last value is ignored
      if (e->to == values[k]) {
        e->to = static_cast<std::int16_t>(values[k + 1]);
        result = 1;
      } else if (e->from == values[k]) {
        e->from = static_cast<std::int16_t>(values[k + 1]);
        result = 1;
      }
    }
  }
  return result;
}

// The graph owns what it is given from the start; a failed check ends the program with the
// element still held here, where a leak checker finds it.
void graph::Insert_pt(vector* ptr, std::int16_t index) {
  std::unique_ptr<vector> held(ptr);
  WIREKIT_CHECK((index >=0)&&(index<max_pts));
  WIREKIT_CHECK(index<=numpts);
  WIREKIT_CHECK(numpts<max_pts);
  open_slot(pts, numpts, index);
  pts[index] = held.release();
  ++numpts;
}

void graph::Delete_pt(std::int16_t index) {
  WIREKIT_CHECK((index >=0)&& (index <numpts));
  close_slot(pts, numpts, index);
  --numpts;
}

vector* graph::Replace_pt(std::int16_t index, vector* ptr) {
  WIREKIT_CHECK((index >=0)&&(index < numpts));
  vector* old = pts[index];
  pts[index] = ptr;
  return old;
}

void graph::Add_pt(vector* ptr) {
  std::unique_ptr<vector> held(ptr);
  if (numpts >= max_pts) enlarge_vertex_array_by(1);
  WIREKIT_CHECK(numpts<max_pts);  // the growth could not be had
  pts[numpts] = held.release();
  ++numpts;
}

void graph::Insert_edge(edge* ptr, std::int16_t index) {
  std::unique_ptr<edge> held(ptr);
  WIREKIT_CHECK((index >= 0) && (index < max_edges));
  WIREKIT_CHECK(index<=numedges);
  WIREKIT_CHECK(numedges<max_edges);
  open_slot(edges, numedges, index);
  edges[index] = held.release();
  ++numedges;
}

void graph::Delete_edge(std::int16_t index) {
  WIREKIT_CHECK((index >=0) && (index < numedges));
  close_slot(edges, numedges, index);
  --numedges;
}

void graph::Add_edge(edge* new_edge) {
  std::unique_ptr<edge> held(new_edge);
  if (numedges >= max_edges) enlarge_edge_array_by(1);
  WIREKIT_CHECK(numedges<max_edges);  // the growth could not be had
  edges[numedges] = held.release();
  ++numedges;
}

namespace {

// A new array of `capacity` slots holding fresh copies of the `count` elements in use; on any
// failed allocation everything made so far is released and the old array stays as it was.
template <class T, class Copy>
bool regrow(T**& slots, std::int16_t& slot_count, int count, int capacity, Copy copy) {
  if (capacity < count || capacity > max_capacity) return false;
  T** fresh = new (std::nothrow) T*[static_cast<std::size_t>(capacity)]();
  if (fresh == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    if (slots[i] == nullptr) continue;
    fresh[i] = copy(*slots[i]);
    if (fresh[i] != nullptr) continue;
    for (int k = 0; k < i; ++k) delete fresh[k];
    delete[] fresh;
    return false;
  }
  for (int i = 0; i < count; ++i) delete slots[i];
  delete[] slots;
  slots = fresh;
  slot_count = static_cast<std::int16_t>(capacity);
  return true;
}

}  // namespace

bool graph::regrow_vertices(int capacity) {
  return regrow(pts, max_pts, numpts, capacity,
                [](const vector& v) { return new (std::nothrow) vector(v); });
}

bool graph::regrow_edges(int capacity) {
  return regrow(edges, max_edges, numedges, capacity, [](const edge& e) {
    return new (std::nothrow) edge{e.from, e.to, e.color};
  });
}

std::int16_t graph::enlarge_vertex_array_by(std::int16_t enlargement) {
  return regrow_vertices(max_pts + enlargement) ? 1 : 0;
}

std::int16_t graph::enlarge_vertex_array_to(std::int16_t new_size) {
  WIREKIT_CHECK(new_size > max_pts);
  return regrow_vertices(new_size) ? 1 : 0;
}

std::int16_t graph::enlarge_edge_array_by(std::int16_t enlargement) {
  return regrow_edges(max_edges + enlargement) ? 1 : 0;
}

std::int16_t graph::enlarge_edge_array_to(std::int16_t new_size) {
  WIREKIT_CHECK(new_size > max_edges);
  // Memory that cannot be had is reported as the check of the new array.
  if (!regrow_edges(new_size)) runtime::check_failed("edges != NULL", __FILE__, __LINE__);
  return 1;
}

}  // namespace wirekit
