// point and ClipLine: construction, links, ids, the checked indexes, assignment rules.
#include <gtest/gtest.h>

#include "geometry/clipline.h"
#include "geometry/point.h"
#include "tests/support/death.h"

namespace {

using wirekit::ClipLine;
using wirekit::matrix;
using wirekit::point;
using wirekit::vector;

TEST(Point, ConstructorsIdsAndLinks) {
  const point d;
  EXPECT_TRUE(d.coords() == vector(0, 0, 0, 1));
  EXPECT_EQ(d.Id(), -1);
  EXPECT_EQ(d.Next(), nullptr);
  EXPECT_EQ(d.theta, 0.0f);
  EXPECT_EQ(d.axis, 0);
  EXPECT_EQ(d.color, 0);
  point q(9, 9, 9, 1);
  const point a(1, 2, 3, 1), b(1, 2, 3, 1, &q);
  EXPECT_EQ(a.Id(), -1);
  EXPECT_EQ(a.Next(), nullptr);
  EXPECT_EQ(b.Next(), &q);
  EXPECT_TRUE(point(vector(4, 5, 6, 7)).coords() == vector(4, 5, 6, 7));
}

TEST(Point, CopyTakesCoordinatesAndIdButNeverTheLink) {
  point q;
  point linked(1, 2, 3, 4, &q);
  linked.SetId(7);
  linked.color = 5;
  const point copy(linked);
  EXPECT_EQ(copy.Id(), 7);
  EXPECT_TRUE(copy.coords() == vector(1, 2, 3, 4));
  EXPECT_EQ(copy.Next(), nullptr);
  EXPECT_EQ(copy.color, 0);  // attributes are not copied
}

TEST(Point, AssignmentsKeepTheirOwnLink) {
  point n1, n2;
  point a(0, 0, 0, 1, &n1);
  a.SetId(3);
  point b(5, 6, 7, 1, &n2);
  b.SetId(8);
  a = b;
  EXPECT_TRUE(a.coords() == vector(5, 6, 7, 1));
  EXPECT_EQ(a.Id(), 8);
  EXPECT_EQ(a.Next(), &n1);
  a = vector(1, 1, 1, 2);
  EXPECT_TRUE(a.coords() == vector(1, 1, 1, 2));
  EXPECT_EQ(a.Id(), 8);
  EXPECT_EQ(a.Next(), &n1);
}

TEST(Point, CoordsIsACopyAndApplyTransforms) {
  point p;
  vector c = p.coords();
  c[0] = 99;
  EXPECT_EQ(p.x(), 0.0f);
  p.Apply(matrix().Identity());
  EXPECT_TRUE(p.coords() == vector(0, 0, 0, 1));
  p.Apply(matrix().translate(1, 2, 3));
  EXPECT_TRUE(p.coords() == vector(1, 2, 3, 1));
  point q(10, 20, 4, 1);
  q.Apply(matrix().Project(2));
  EXPECT_TRUE(q.coords() == vector(10, 20, 0, 3));
  EXPECT_EQ(q.W(), 3.0f);
  for (std::int16_t i = 0; i < 4; ++i) EXPECT_EQ(q[i], q.coords()[i]);
}

TEST(PointDeathTest, IndexOutsideZeroToThreeIsAnAssertion) {
  const auto report = wirekit::test::assertion_report("(i<4) && (i>-1)", "point.cpp");
  point p;
  const point& cp = p;
  EXPECT_EXIT(p[4] = 1, ::testing::ExitedWithCode(3), report);
  EXPECT_EXIT(p[-1] = 1, ::testing::ExitedWithCode(3), report);
  EXPECT_EXIT((void)cp[4], ::testing::ExitedWithCode(3), report);
  EXPECT_EXIT((void)cp[-1], ::testing::ExitedWithCode(3), report);
}

TEST(ClipLine, ConstructorsEndpointsAndP0) {
  const ClipLine d;
  EXPECT_TRUE(d[0] == vector(0, 0, 0, 1));
  EXPECT_TRUE(d[1] == vector(0, 0, 0, 1));
  EXPECT_EQ(d.accept, 0);
  EXPECT_EQ(d.clipExtreme, 0);
  ClipLine l(vector(100, 100, 0, 1), vector(100, 400, 0, 1));
  EXPECT_EQ(l.accept, 0);
  EXPECT_TRUE(l[0] == vector(100, 100, 0, 1));
  EXPECT_TRUE(l[1] == vector(100, 400, 0, 1));
  const ClipLine from_points(point(1, 2, 3, 4), point(5, 6, 7, 8));
  EXPECT_TRUE(from_points.endpoint0 == vector(1, 2, 3, 4));
  EXPECT_TRUE(from_points.endpoint1 == vector(5, 6, 7, 8));
  EXPECT_EQ(l.p0(0), 100.0f);
  for (int i : {1, 2, -1}) EXPECT_EQ(l.p0(std::int16_t(i)), 100.0f);
  l.p0(1) = 250;
  EXPECT_TRUE(l.endpoint0 == vector(100, 250, 0, 1));
  EXPECT_TRUE(l.endpoint1 == vector(100, 400, 0, 1));
}

TEST(ClipLine, AssignmentKeepsTheTargetsCodeAndCopiesByValueKeepTheirs) {
  ClipLine top(vector(100, 100, 0, 1), vector(400, 100, 0, 1));
  top.clipExtreme = wirekit::TOP;
  top.accept = 1;
  ClipLine bottom(vector(100, 400, 0, 1), vector(400, 400, 0, 1));
  bottom.clipExtreme = wirekit::BOTTOM;
  bottom = top;
  EXPECT_TRUE(bottom.endpoint0 == top.endpoint0);
  EXPECT_TRUE(bottom.endpoint1 == top.endpoint1);
  EXPECT_EQ(bottom.accept, 1);
  EXPECT_EQ(bottom.clipExtreme, wirekit::BOTTOM);
  auto code_of = [](ClipLine byvalue) { return byvalue.clipExtreme; };
  EXPECT_EQ(code_of(top), wirekit::TOP);
  top.Initialize(vector(1, 1, 0, 1), vector(2, 2, 0, 1));
  EXPECT_TRUE(top.endpoint0 == vector(1, 1, 0, 1));
  EXPECT_EQ(top.accept, 1);
  EXPECT_EQ(top.clipExtreme, wirekit::TOP);
}

TEST(ClipLineDeathTest, IndexOtherThanZeroOrOneIsAnAssertion) {
  const auto report = wirekit::test::assertion_report("(i==0)||(i==1)", "clipline.cpp");
  ClipLine l;
  const ClipLine& cl = l;
  EXPECT_EXIT(l[2] = vector(), ::testing::ExitedWithCode(3), report);
  EXPECT_EXIT((void)cl[-1], ::testing::ExitedWithCode(3), report);
}

}  // namespace
