// Polygon clipping: the inside test, crossings, whole passes, Clip's worked examples, the
// offset frame, and outcodes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "geometry/polygon.h"
#include "runtime/int16.h"
#include "tests/support/array_clip.h"
#include "tests/support/death.h"
#include "tests/support/fake_graphics.h"
#include "tests/support/geometry.h"

namespace {

using wirekit::ClipLine;
using wirekit::point;
using wirekit::polygon;
using wirekit::vector;
using V = wirekit::test::Vertex;
using wirekit::test::vertices;
constexpr int X = wirekit::test::crossing;

// A polygon in the usual rectangle (100, 100)-(400, 400) from (x, y) pairs, z 0, w 1.
polygon* make(std::initializer_list<std::pair<float, float>> xy, float tx = 0, float ty = 0) {
  auto* p = new polygon;
  p->SetClipRect(100, 100, 400, 400);
  p->Tx = tx;
  p->Ty = ty;
  for (auto [x, y] : xy) p->Insert(point(x, y, 0, 1));
  return p;
}

TEST(ClipInside, StrictAgainstEachBoundaryAndMovedByTheOffset) {
  std::unique_ptr<polygon> p(make({}));
  struct Case { float x, y; const ClipLine& b; int inside; };
  const Case cases[] = {{100, 250, p->Left, 0},  {101, 250, p->Left, 1},
                        {250, 100, p->Top, 0},   {250, 101, p->Top, 1},
                        {250, 400, p->Bottom, 0}, {250, 399, p->Bottom, 1},
                        {400, 250, p->Right, 0}, {399, 250, p->Right, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(p->Inside(point(c.x, c.y, 0, 1), c.b), c.inside) << c.x << "," << c.y;
  p->Tx = 50;
  EXPECT_EQ(p->Inside(point(380, 250, 0, 1), p->Right), 0);  // judged at 430
}

TEST(ClipInsideDeathTest, BadBoundaryCodeIsAnAssertion) {
  std::unique_ptr<polygon> p(make({{250, 250}}));
  p->Right.clipExtreme = 3;
  EXPECT_EXIT(p->Clip(), ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report(
                  "(clipBoundary.clipExtreme==TOP)||(clipBoundary.clipExtreme==BOTTOM)|| "
                  "(clipBoundary.clipExtreme==LEFT)||(clipBoundary.clipExtreme==RIGHT)",
                  "polygon.cpp"));
}

TEST(ClipIntersect, CrossingIsANewVertexOnTheBoundaryLine) {
  std::unique_ptr<polygon> p(make({}));
  const point r = p->Intersect(point(300, 200, 0, 1), point(500, 200, 0, 1), p->Right);
  EXPECT_TRUE(r.coords() == vector(400, 200, 0, 1));
  EXPECT_EQ(r.Id(), -1);
  EXPECT_EQ(r.Next(), nullptr);
  const point t = p->Intersect(point(300, 300, 5, 1), point(500, 50, 5, 1), p->Top);
  EXPECT_TRUE(t.coords() == vector(460, 100, 0, 1));  // the whole line, past the rectangle
  ClipLine odd = p->Left;
  odd.clipExtreme = 0;
  EXPECT_TRUE(p->Intersect(point(0, 0, 0, 1), point(1, 1, 0, 1), odd).coords() ==
              vector(0, 0, 0, 1));
}

// Asked for directly, a crossing is with the whole line through the two points, as the library
// always computed it, wherever it lies; only ends on either side of the boundary (what the pass
// cuts) keep it between them.
TEST(ClipIntersect, EndsOnOneSideGiveTheCrossingWithTheWholeLine) {
  std::unique_ptr<polygon> p(make({}));
  struct Case {
    float x0, y0, x1, y1;
    const ClipLine& edge;
    float tx;
    vector crossing;
  };
  const Case cases[] = {
      {150, 200, 200, 250, p->Right, 0, vector(400, 450, 0, 1)},   // both inside
      {450, 200, 500, 250, p->Right, 0, vector(400, 150, 0, 1)},   // both outside
      {200, 150, 250, 200, p->Top, 0, vector(150, 100, 0, 1)},     // both inside, past the left
      {300, 50, 350, 60, p->Bottom, 0, vector(2050, 400, 0, 1)},   // far past the rectangle
      {150, 200, 150, 300, p->Right, 0, vector(400, 200, 0, 1)},   // parallel: the start's y
      {150, 200, 200, 250, p->Right, 50, vector(350, 400, 0, 1)},  // judged moved by Tx
      {300, 200, 500, 300, p->Right, 0, vector(400, 250, 0, 1)},   // either side: between them
      {500, 300, 300, 200, p->Right, 0, vector(400, 250, 0, 1)},
  };
  for (const Case& c : cases) {
    p->Tx = c.tx;
    const point r = p->Intersect(point(c.x0, c.y0, 0, 1), point(c.x1, c.y1, 0, 1), c.edge);
    EXPECT_TRUE(r.coords() == c.crossing)
        << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1 << ": " << r.x() << "," << r.y();
    EXPECT_EQ(r.Id(), -1);
  }
}

struct ClipCase {
  const char* name;
  std::vector<std::pair<float, float>> in;
  std::vector<V> out;
};

TEST(Clip, WorkedExamples) {
  const ClipCase cases[] = {
      {"square inside",
       {{150, 150}, {350, 150}, {350, 350}, {150, 350}},
       {{150, 150, 0, 1, 0}, {350, 150, 0, 1, 1}, {350, 350, 0, 1, 2}, {150, 350, 0, 1, 3}}},
      {"triangle across the right side",
       {{300, 200}, {500, 200}, {300, 300}},
       {{300, 200, 0, 1, 0}, {400, 200, 0, 1, X}, {400, 250, 0, 1, X}, {300, 300, 0, 1, 2}}},
      {"same triangle from its outside vertex",
       {{500, 200}, {300, 300}, {300, 200}},
       {{400, 200, 0, 1, X}, {400, 250, 0, 1, X}, {300, 300, 0, 1, 1}, {300, 200, 0, 1, 2}}},
      {"right side on the boundary",
       {{150, 150}, {400, 150}, {400, 350}, {150, 350}},
       {{150, 150, 0, 1, 0}, {400, 150, 0, 1, X}, {400, 350, 0, 1, X}, {150, 350, 0, 1, 3}}},
      {"all outside", {{450, 150}, {500, 150}, {500, 350}}, {}},
      {"single vertex inside", {{250, 250}}, {{250, 250, 0, 1, 0}}},
      {"single vertex outside", {{50, 250}}, {}},
      {"empty", {}, {}},
  };
  for (const ClipCase& c : cases) {
    auto* p = new polygon;
    p->SetClipRect(100, 100, 400, 400);
    for (auto [x, y] : c.in) p->Insert(point(x, y, 0, 1));
    p->Clip();
    EXPECT_EQ(vertices(*p), c.out) << c.name;
    EXPECT_EQ(p->clipXmax, 400.0f);
    delete p;
  }
}

TEST(Clip, CrossingVerticesDropDepthAndWeight) {
  polygon p;
  p.SetClipRect(100, 100, 400, 400);
  p.Insert(point(300, 200, 7, 2));
  p.Insert(point(500, 200, 7, 2));
  p.Insert(point(300, 300, 7, 2));
  p.Clip();
  const auto v = vertices(p);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], (V{300, 200, 7, 2, 0}));
  EXPECT_EQ(v[1], (V{400, 200, 0, 1, X}));
  EXPECT_EQ(v[3], (V{300, 300, 7, 2, 2}));
}

TEST(Clip, InvertedRectangleEmptiesAnyPolygon) {
  polygon p;
  p.SetClipRect(100, 400, 400, 100);
  for (auto [x, y] : {std::pair{250.f, 250.f}, {260.f, 250.f}, {255.f, 260.f}})
    p.Insert(point(x, y, 0, 1));
  p.Clip();
  EXPECT_EQ(p.Head(), nullptr);
  EXPECT_EQ(p.Numpts(), 0);
}

TEST(Clip, CountAndLastFollowTheNewListSoInsertAndIndexWork) {
  std::unique_ptr<polygon> p(make({{300, 200}, {500, 200}, {300, 300}}));
  p->Clip();
  EXPECT_EQ(p->Numpts(), 4);
  EXPECT_EQ(p->Insert(point(1, 1, 0, 1)), 4);
  EXPECT_EQ(vertices(*p).back(), (V{1, 1, 0, 1, 4}));
  EXPECT_EQ((*p)[1].Id(), -1);
  std::unique_ptr<polygon> gone(make({{450, 150}, {500, 150}, {500, 350}}));
  gone->Clip();
  EXPECT_EQ(gone->Insert(point(2, 2, 0, 1)), 0);
  EXPECT_EQ(vertices(*gone), (std::vector<V>{{2, 2, 0, 1, 0}}));
}

TEST(Clip, WithAnOffsetCrossingsLieOnTheBoundaryOnceDrawn) {
  // Shifted by Tx = 50 the triangle crosses the right side at x = 400 on the screen, which is
  // x = 350 in its own frame.
  std::unique_ptr<polygon> p(make({{250, 200}, {450, 200}, {250, 300}}, 50, 10));
  p->Clip();
  const auto v = vertices(*p);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1], (V{350, 200, 0, 1, X}));
  EXPECT_EQ(v[2], (V{350, 250, 0, 1, X}));
  wirekit::test::draw_calls().clear();
  p->Draw();
  EXPECT_EQ(wirekit::test::draw_calls()[0], wirekit::test::L(300, 210, 400, 210));
  EXPECT_EQ(wirekit::test::draw_calls()[1], wirekit::test::L(400, 210, 400, 260));
}

// Random polygons: vertices anywhere around and inside the rectangle, some on its sides, some
// repeated, of 1 to 40 vertices; rectangles of random integer corners.
struct RandomPolygons {
  std::mt19937 rng{424242};
  float coordinate() {
    switch (rng() % 4) {
      case 0: return static_cast<float>(rng() % 7) * 100.0f - 100.0f;  // on or near a side
      case 1: return static_cast<float>(static_cast<int>(rng() % 1400) - 350);
      default: return std::ldexp(static_cast<float>(rng() % (1u << 24)), -24) * 1000.0f - 250.0f;
    }
  }
  std::vector<std::pair<float, float>> polygon_points() {
    std::vector<std::pair<float, float>> pts(1 + rng() % 40);
    for (auto& p : pts) p = (rng() % 8 == 0 && &p != &pts[0]) ? (&p)[-1] : std::pair{coordinate(), coordinate()};
    return pts;
  }
  wirekit::test::Rect rect() {
    const float l = static_cast<float>(rng() % 300), t = static_cast<float>(rng() % 300);
    return {l, t, l + 1 + static_cast<float>(rng() % 400), t + 1 + static_cast<float>(rng() % 400)};
  }
};

TEST(ClipDifferential, VertexByVertexTheSameAsAnArrayClipper) {
  RandomPolygons random;
  for (int round = 0; round < 3000; ++round) {
    const auto pts = random.polygon_points();
    const wirekit::test::Rect r = random.rect();
    polygon p;
    p.SetClipRect(r.left, r.top, r.right, r.bottom);
    std::vector<wirekit::test::ArrayVertex> in;
    for (auto [x, y] : pts) {
      const float z = static_cast<float>(in.size()), w = 2;
      in.push_back({x, y, z, w, p.Insert(point(x, y, z, w))});
    }
    p.Clip();
    std::vector<wirekit::test::ArrayVertex> got;
    for (const V& v : vertices(p)) got.push_back({v.x, v.y, v.z, v.w, v.id});
    const auto want = wirekit::test::array_clip(in, r);
    ASSERT_EQ(got.size(), want.size()) << "round " << round;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Compared bit for bit, so that a -0 or a NaN is told apart too.
      EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(float) * 4), 0)
          << "round " << round << " vertex " << i << ": (" << got[i].x << ", " << got[i].y
          << ") beside (" << want[i].x << ", " << want[i].y << ")";
      EXPECT_EQ(got[i].id, want[i].id) << "round " << round << " vertex " << i;
    }
  }
}

// With any offset, every vertex that clipping leaves is drawn within the rectangle: its pixel,
// the truncation of the vertex moved by the offset, lies inside or on the rectangle's sides.
TEST(ClipDifferential, WithAnyOffsetEveryVertexIsDrawnWithinTheRectangle) {
  RandomPolygons random;
  for (int round = 0; round < 3000; ++round) {
    const auto pts = random.polygon_points();
    const wirekit::test::Rect r = random.rect();
    const float tx = random.coordinate() / 3, ty = random.coordinate() / 7;
    std::unique_ptr<polygon> p(make({}, tx, ty));
    p->SetClipRect(r.left, r.top, r.right, r.bottom);
    for (auto [x, y] : pts) p->Insert(point(x, y, 0, 1));
    p->Clip();
    for (const V& v : vertices(*p)) {
      const int dx = wirekit::runtime::trunc_to_int16(v.x + tx);
      const int dy = wirekit::runtime::trunc_to_int16(v.y + ty);
      EXPECT_TRUE(float(dx) >= r.left && float(dx) <= r.right && float(dy) >= r.top && float(dy) <= r.bottom)
          << "round " << round << ": (" << v.x << ", " << v.y << ") offset (" << tx << ", " << ty
          << ") drawn at (" << dx << ", " << dy << ")";
    }
  }
}

TEST(Clip, PassFreesItsInputAndBuildsAFreshList) {
  polygon p;
  p.SetClipRect(100, 100, 400, 400);
  point* list = new point(150, 150, 0, 1);
  list->SetNext(new point(500, 150, 0, 1));
  list->Next()->SetNext(new point(150, 350, 0, 1));
  point* out = p.polygon_clip(list, p.Right);  // takes and frees `list`
  std::vector<float> xs;
  for (point* v = out; v != nullptr; v = v->Next()) xs.push_back(v->x());
  EXPECT_EQ(xs, (std::vector<float>{150, 400, 400, 150}));
  p.delete_point_list(out);
  EXPECT_EQ(p.polygon_clip(nullptr, p.Right), nullptr);
}

TEST(OutCode, BitsAgainstTheBoundsByValue) {
  polygon inverted;
  inverted.SetClipRect(100, 400, 400, 100);  // clipYmax 400, clipYmin 100
  polygon usual;
  usual.SetClipRect(100, 100, 400, 400);
  struct Case { const polygon& p; vector pt; int code; };
  const Case cases[] = {{inverted, {250, 250, 0, 1}, 0}, {inverted, {450, 50, 0, 1}, 6},
                        {inverted, {50, 500, 0, 1}, 9},  {inverted, {400, 400, 0, 1}, 0},
                        {usual, {250, 250, 0, 1}, 8},    {usual, {450, 50, 0, 1}, 6},
                        {inverted, {50, 250, 7, 9}, 1},  {inverted, {450, 450, 0, 1}, 10}};
  for (const Case& c : cases) EXPECT_EQ(c.p.CompOutCode(c.pt), c.code) << c.pt[0] << "," << c.pt[1];
  polygon moved;
  moved.SetClipRect(100, 400, 400, 100);
  moved.Tx = 1000;  // the offset is not added
  EXPECT_EQ(moved.CompOutCode(vector(250, 250, 0, 1)), 0);
}

}  // namespace
