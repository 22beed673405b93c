// polygon: the vertex list, transforms, perspective, drawing, and Sutherland-Hodgman clipping.
#include "geometry/polygon.h"

#include "runtime/check.h"
#include "runtime/int16.h"
#include "surface/graphics.h"

namespace wirekit {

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

void polygon::Apply(const matrix& m) {
  for (trav = vp; trav != nullptr; trav = trav->Next()) trav->Apply(m);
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
  BOOLEAN retval = 0;
  const float x = testpoint.x() + Tx;
  const float y = testpoint.y() + Ty;
  WIREKIT_CHECK((clipBoundary.clipExtreme==TOP)||(clipBoundary.clipExtreme==BOTTOM)||
                (clipBoundary.clipExtreme==LEFT)||(clipBoundary.clipExtreme==RIGHT));
  // p0 is not const: read the position through a copy of the boundary's first endpoint.
  const float bx = clipBoundary.endpoint0.coords[0], by = clipBoundary.endpoint0.coords[1];
  switch (clipBoundary.clipExtreme) {
    case TOP: retval = by < y; break;
    case BOTTOM: retval = by > y; break;
    case LEFT: retval = bx < x; break;
    case RIGHT: retval = bx > x; break;
    default: break;
  }
  return retval;
}

// Computed where Inside judges, at (x + Tx, y + Ty), and stored back in the polygon's own
// frame, so that once drawn the crossing lies on the boundary. For a code that is none of the
// four the crossing is (0, 0, 0, 1).
point polygon::Intersect(point first, point second, ClipLine edge) {
  const double x0 = first.x() + Tx, y0 = first.y() + Ty;
  const double x1 = second.x() + Tx, y1 = second.y() + Ty;
  float x = 0, y = 0;
  switch (edge.clipExtreme) {
    case LEFT:
    case RIGHT: {
      const float X = edge.p0(0);
      x = X - Tx;
      y = static_cast<float>(((X - x0) * (y1 - y0)) / (x1 - x0) + y0) - Ty;
      break;
    }
    case BOTTOM:
    case TOP: {
      const float Y = edge.p0(1);
      y = Y - Ty;
      x = static_cast<float>(((Y - y0) * (x1 - x0)) / (y1 - y0) + x0) - Tx;
      break;
    }
    default:
      break;
  }
  point intersection(x, y, 0, 1);
  return intersection;
}

point* polygon::polygon_clip(point* Inpoly, const ClipLine& clipBoundary) {
  if (Inpoly == nullptr) return nullptr;
  point* outPoly = new point;  // placeholder head
  point* end = outPoly;
  auto append = [&end](point* node) {
    end->SetNext(node);
    end = node;
    node->SetNext(nullptr);
  };
  point s;
  for (trav = Inpoly; trav->Next() != nullptr; trav = trav->Next()) {
  }
  s = *trav;
  // Inside(s) of one step is Inside(p) of the step before: it is asked once per vertex.
  BOOLEAN s_inside = 2;  // not yet known
  point p;
  for (trav = Inpoly; trav != nullptr; trav = trav->Next()) {
    p = *trav;
    const BOOLEAN p_inside = Inside(p, clipBoundary);
    if (s_inside == 2) s_inside = Inside(s, clipBoundary);
    if (p_inside) {
      if (!s_inside) {
        point* crossing = new point;
        *crossing = Intersect(s, p, clipBoundary);
        append(crossing);
      }
      append(new point(p));
    } else if (s_inside) {
      point* crossing = new point;
      *crossing = Intersect(s, p, clipBoundary);
      append(crossing);
    }
    s = p;
    s_inside = p_inside;
  }
  delete_point_list(Inpoly);
  point* result = outPoly->Next();
  outPoly->SetNext(nullptr);
  delete outPoly;
  return result;
}

void polygon::Clip() {
  vp = polygon_clip(vp, Right);
  vp = polygon_clip(vp, Bottom);
  vp = polygon_clip(vp, Left);
  vp = polygon_clip(vp, Top);
  // Bring the count and the last vertex into line with the new list.
  numpts = 0;
  last = nullptr;
  for (trav = vp; trav != nullptr; trav = trav->Next()) {
    last = trav;
    numpts = static_cast<std::int16_t>(numpts + 1);
  }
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
