// polygon: the vertex list, copies, transforms, perspective and the exact lines it draws.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "geometry/polygon.h"
#include "tests/support/death.h"
#include "tests/support/fake_graphics.h"
#include "tests/support/geometry.h"

namespace {

using wirekit::matrix;
using wirekit::point;
using wirekit::polygon;
using wirekit::vector;
using wirekit::test::draw_calls;
using wirekit::test::L;
using wirekit::test::Vertex;
using wirekit::test::vertices;

void fill(polygon& poly, std::initializer_list<std::pair<float, float>> xy) {
  for (auto [x, y] : xy) poly.Insert(point(x, y, 0, 1));
}

TEST(Polygon, DefaultIsEmptyAndFullyInitialised) {
  const polygon p;
  EXPECT_EQ(p.Numpts(), 0);
  EXPECT_EQ(p.Head(), nullptr);
  EXPECT_EQ(p.Last(), nullptr);
  EXPECT_EQ(p.Tx, 0.0f);
  EXPECT_EQ(p.Ty, 0.0f);
  EXPECT_EQ(p.clipXmin, 0.0f);
  EXPECT_EQ(p.clipYmax, 0.0f);
  EXPECT_TRUE(p.upleft == vector(0, 0, 0, 1));
  EXPECT_EQ(p.Left.accept, 0);
  EXPECT_EQ(p.Left.clipExtreme, 0);
}

TEST(Polygon, InsertAppendsCopiesNumberedByPosition) {
  polygon p;
  point src(1, 2, 3, 1);
  src.SetId(42);
  EXPECT_EQ(p.Insert(src), 0);
  src[0] = 10;  // changing the caller's vertex does not reach the polygon
  EXPECT_EQ(p.Insert(src), 1);
  EXPECT_EQ(p.Insert(point(7, 8, 9, 1)), 2);
  EXPECT_EQ(vertices(p), (std::vector<Vertex>{{1, 2, 3, 1, 0}, {10, 2, 3, 1, 1}, {7, 8, 9, 1, 2}}));
  EXPECT_EQ(&p[2], p.Last());
  EXPECT_EQ(&p[0], p.Head());
}

TEST(PolygonDeathTest, IndexIsCheckedLowerBoundFirst) {
  polygon p;
  fill(p, {{0, 0}, {1, 0}, {1, 1}});
  EXPECT_EXIT(p[3], ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("i<numpts", "polygon.cpp"));
  EXPECT_EXIT(p[-1], ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("i>=0", "polygon.cpp"));
  polygon empty;
  EXPECT_EXIT(empty[0], ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("i<numpts", "polygon.cpp"));
}

TEST(Polygon, CopiesShareNothingWithTheirSource) {
  for (int n : {0, 1, 2, 5}) {
    auto* src = new polygon;
    for (int i = 0; i < n; ++i) src->Insert(point(float(i), float(2 * i), 0, 1));
    src->Tx = 3.5f;
    src->Ty = -2;
    src->SetClipRect(1, 2, 3, 4);
    const auto before = vertices(*src);
    polygon copy(*src);
    EXPECT_EQ(vertices(copy), before) << n;
    EXPECT_EQ(copy.Tx, 3.5f);
    EXPECT_EQ(copy.Ty, -2.0f);
    EXPECT_EQ(copy.clipXmax, 0.0f);  // the rectangle is not copied
    for (const point* a = copy.Head(); a != nullptr; a = a->Next())
      for (const point* b = src->Head(); b != nullptr; b = b->Next()) ASSERT_NE(a, b);
    if (n > 0) copy[0][0] = 100;
    EXPECT_EQ(vertices(*src), before);
    delete src;  // the copy lives on by itself
    EXPECT_EQ(copy.Numpts(), n);
    if (n > 0) copy.Insert(point());
    EXPECT_EQ(copy.Numpts(), n > 0 ? n + 1 : 0);
  }
}

TEST(Polygon, SetClipRectFillsBoundsCornersAndBoundaries) {
  polygon p;
  p.SetClipRect(100, 100, 400, 400);
  EXPECT_EQ(p.clipXmin, 100.0f);
  EXPECT_EQ(p.clipXmax, 400.0f);
  EXPECT_EQ(p.clipYmax, 100.0f);
  EXPECT_EQ(p.clipYmin, 400.0f);
  struct Side { const wirekit::ClipLine& line; vector e0, e1; int code; };
  const Side sides[] = {{p.Left, {100, 100, 0, 1}, {100, 400, 0, 1}, 1},
                        {p.Right, {400, 100, 0, 1}, {400, 400, 0, 1}, 2},
                        {p.Bottom, {100, 400, 0, 1}, {400, 400, 0, 1}, 4},
                        {p.Top, {100, 100, 0, 1}, {400, 100, 0, 1}, 8}};
  for (const Side& s : sides) {
    EXPECT_TRUE(s.line.endpoint0 == s.e0) << s.code;
    EXPECT_TRUE(s.line.endpoint1 == s.e1) << s.code;
    EXPECT_EQ(s.line.clipExtreme, s.code);
  }
  EXPECT_TRUE(p.dnright == vector(400, 400, 0, 1));
}

TEST(Polygon, ProjectDividesByDepthAndFlipsSigns) {
  polygon p;
  p.Insert(point(100, 50, 100, 1));
  p.Insert(point(30, -40, 0, 1));
  p.Insert(point(10, 10, 400, 1));
  p.Project();
  EXPECT_EQ(vertices(p), (std::vector<Vertex>{
                             {200, 100, 100, 1, 0}, {30, -40, 0, 1, 1}, {-10, -10, 400, 1, 2}}));
  polygon empty;
  empty.Project();
  EXPECT_EQ(empty.Numpts(), 0);
}

TEST(PolygonDeathTest, ProjectAtTheViewingDistanceIsAnAssertion) {
  polygon p;
  p.Insert(point(1, 1, 200, 1));
  EXPECT_EXIT(p.Project(), ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("(z-VIEW_DISTANCE) != 0", "polygon.cpp"));
}

TEST(Polygon, ApplyAndApplyProjection) {
  polygon p;
  p.Insert(point(1, 2, 3, 1));
  p.Insert(point(10, 20, 4, 1));
  p.Apply(matrix().translate(1, 1, 1));
  p.Apply(matrix().translate(1, 1, 1));  // transforms accumulate
  EXPECT_EQ(vertices(p), (std::vector<Vertex>{{3, 4, 5, 1, 0}, {12, 22, 6, 1, 1}}));
  matrix m;
  p.Apply_projection(m);
  // Each vertex by the projection for its own depth: w + z / z = w + 1.
  EXPECT_EQ(vertices(p), (std::vector<Vertex>{{3, 4, 0, 2, 0}, {12, 22, 0, 2, 1}}));
  EXPECT_TRUE(m == matrix().Project(6));  // the matrix built for the last vertex
  polygon empty;
  empty.Apply(matrix().translate(1, 1, 1));
  empty.Apply_projection(m);
  EXPECT_EQ(empty.Numpts(), 0);
}

class PolygonDraw : public ::testing::Test {
 protected:
  void SetUp() override { draw_calls().clear(); }
};

TEST_F(PolygonDraw, ClosedOutlineWithOffsetsTruncatedTowardZero) {
  polygon p;
  fill(p, {{0, 0}, {10, 0}, {10, 5.9f}});
  p.Tx = 100.5f;
  p.Ty = 20;
  p.Draw();
  EXPECT_EQ(draw_calls(), (std::vector<wirekit::test::DrawCall>{
                              L(100, 20, 110, 20), L(110, 20, 110, 25), L(110, 25, 100, 20)}));
  draw_calls().clear();
  polygon q;
  fill(q, {{-3.7f, 2.9f}, {-0.5f, -1.5f}});
  q.Draw();  // two vertices: there and back
  EXPECT_EQ(draw_calls(),
            (std::vector<wirekit::test::DrawCall>{L(-3, 2, 0, -1), L(0, -1, -3, 2)}));
}

TEST_F(PolygonDraw, CoordinatesKeepTheirLowSixteenBits) {
  polygon p;
  fill(p, {{70000, 0}, {-32769, 1e20f}});
  p.Draw();
  EXPECT_EQ(draw_calls(),
            (std::vector<wirekit::test::DrawCall>{L(4464, 0, 32767, 0), L(32767, 0, 4464, 0)}));
}

TEST_F(PolygonDraw, FewerThanTwoVerticesDrawNothing) {
  polygon empty, one;
  one.Insert(point(5, 5, 0, 1));
  empty.Draw();
  one.Draw();
  empty.Apply_and_Draw(matrix().Identity());
  one.Apply_and_Draw(matrix().translate(1, 0, 0));
  EXPECT_TRUE(draw_calls().empty());
  EXPECT_EQ(one[0].x(), 6.0f);  // still transformed
}

TEST_F(PolygonDraw, ApplyAndDrawTransformsEveryVertexThenDrawsNLines) {
  polygon p;
  fill(p, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  p.Apply_and_Draw(matrix().translate(5, 6, 0));
  EXPECT_EQ(draw_calls(), (std::vector<wirekit::test::DrawCall>{
                              L(5, 6, 15, 6), L(15, 6, 15, 16), L(15, 16, 5, 16), L(5, 16, 5, 6)}));
}

}  // namespace
