// polygon: the vertex list, transforms, perspective, drawing, and Sutherland-Hodgman clipping.
#include "geometry/polygon.h"

#include "runtime/check.h"
#include "runtime/int16.h"
#include "surface/graphics.h"

namespace wirekit {
namespace {

// Whether (x, y) lies strictly on the inner side of the boundary with this code through
// (bx, by); a point on the boundary is outside.
BOOLEAN inner_side(std::uint8_t code, float bx, float by, float x, float y) {
  switch (code) {
    case TOP: return by < y;
    case BOTTOM: return by > y;
    case LEFT: return bx < x;
    case RIGHT: return bx > x;
    default: return 0;
  }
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

void polygon::SetClipRect(float uplx, float uply, float dnrx, float dnry) {
  clipXmin = uplx;
  clipYmin = dnry;
  clipXmax = dnrx;
  clipYmax = uply;
  upleft = vector(clipXmin, clipYmax, 0, 1);
  dnleft = vector(clipXmin, clipYmin, 0, 1);
  upright = vector(clipXmax, clipYmax, 0, 1);
  dnright = vector(clipXmax, clipYmin, 0, 1);
  Left.Initialize(upleft, dnleft);
  Left.clipExtreme = LEFT;
  Right.Initialize(upright, dnright);
  Right.clipExtreme = RIGHT;
  Bottom.Initialize(dnleft, dnright);
  Bottom.clipExtreme = BOTTOM;
  Top.Initialize(upleft, upright);
  Top.clipExtreme = TOP;
}

// On a copy of the matrix, which stores into the vertices cannot be taken to change.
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
  const vector& p0 = clipBoundary.endpoint0;
  return inner_side(clipBoundary.clipExtreme, p0.coords[0], p0.coords[1], testpoint.x() + Tx,
                    testpoint.y() + Ty);
}

// Computed where Inside judges, at (x + Tx, y + Ty), and stored back in the polygon's own
// frame, so that once drawn the crossing lies on the boundary. For a code that is none of the
// four the crossing is (0, 0, 0, 1).
point polygon::Intersect(point first, point second, ClipLine edge) {
  return crossing(first, second, edge);
}

point polygon::crossing(const point& first, const point& second, const ClipLine& edge) const {
  const double x0 = first.x() + Tx, y0 = first.y() + Ty;
  const double x1 = second.x() + Tx, y1 = second.y() + Ty;
  float x = 0, y = 0;
  switch (edge.clipExtreme) {
    case LEFT:
    case RIGHT: {
      const float X = edge.endpoint0.coords[0];  // p0(0)
      x = X - Tx;
      y = static_cast<float>(((X - x0) * (y1 - y0)) / (x1 - x0) + y0) - Ty;
      break;
    }
    case BOTTOM:
    case TOP: {
      const float Y = edge.endpoint0.coords[1];  // p0(1)
      y = Y - Ty;
      x = static_cast<float>(((Y - y0) * (x1 - x0)) / (y1 - y0) + x0) - Tx;
      break;
    }
    default:
      break;
  }
  return point(x, y, 0, 1);
}

point* polygon::polygon_clip(point* Inpoly, const ClipLine& clipBoundary) {
  if (Inpoly == nullptr) return nullptr;
  const point* in_last = Inpoly;
  while (in_last->Next() != nullptr) in_last = in_last->Next();
  Pass out;
  clip_pass(Inpoly, in_last, clipBoundary, out);
  return out.head;
}

// One pass. The output is linked as it is made (a pointer to the link to fill stands in for a
// placeholder head node); s is the vertex before p, starting with the input's last. Each input
// node is freed as soon as it has been read, so that the node made next is the one just freed,
// still in the cache. The new list's last node and count come back with it, so that the next
// pass need not walk the list.
void polygon::clip_pass(point* Inpoly, const point* in_last, const ClipLine& clipBoundary,
                        Pass& out) {
  point** link = &out.head;
  auto append = [&](point* node) {
    *link = node;
    link = &node->next;
    out.last = node;
    ++out.count;
  };
  point s = *in_last;
  // The first question goes through Inside itself, which checks the boundary's code; the rest
  // ask the same question with the offset and the boundary's position held in locals, which
  // stores into the new nodes could otherwise be taken to change.
  BOOLEAN s_inside = Inside(s, clipBoundary);
  const float tx = Tx, ty = Ty;
  const std::uint8_t code = clipBoundary.clipExtreme;
  const float bx = clipBoundary.endpoint0.coords[0], by = clipBoundary.endpoint0.coords[1];
  auto inside = [=](const point& v) { return inner_side(code, bx, by, v.x() + tx, v.y() + ty); };
  point p;
  for (point* cursor = Inpoly; cursor != nullptr;) {
    p = *cursor;
    point* done = cursor;
    cursor = cursor->Next();
    const BOOLEAN p_inside = inside(p);
    if (p_inside != s_inside) {
      point* crossing = new point;
      *crossing = this->crossing(s, p, clipBoundary);  // Intersect, without copying its arguments
      append(crossing);
    }
    if (p_inside) {
      // The new copy of p is made in the node it was read from, which the pass frees anyway:
      // it holds p's coordinates and id already, so only what a fresh copy does not carry over
      // is set, without a trip through the allocator.
      done->theta = 0;
      done->axis = 0;
      done->color = 0;
      append(done);
    } else {
      delete done;
    }
    s = p;
    s_inside = p_inside;
  }
  trav = nullptr;
  *link = nullptr;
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
