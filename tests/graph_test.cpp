// graph: storage and its assertions, growth by fresh copies, ownership, construction from
// polygons and graphs, integer perspective, and the exact setcolor and line calls of Draw.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/graph.h"
#include "geometry/grid.h"
#include "geometry/polygon.h"
#include "tests/support/death.h"
#include "tests/support/fake_graphics.h"
#include "tests/support/geometry.h"

namespace {

using wirekit::edge;
using wirekit::graph;
using wirekit::matrix;
using wirekit::point;
using wirekit::polygon;
using wirekit::vector;
using wirekit::test::C;
using wirekit::test::draw_calls;
using wirekit::test::L;
using Calls = std::vector<wirekit::test::DrawCall>;
using E = wirekit::test::EdgeRow;
using wirekit::test::edges_of;

edge* E_(int from, int to, int color = 0) {
  return new edge{std::int16_t(from), std::int16_t(to), std::int16_t(color)};
}

TEST(GraphStorage, AddGrowsOneSlotAtATimeWithFreshCopies) {
  graph g;
  EXPECT_EQ(g.Max_pts(), 0);
  EXPECT_EQ(g.pts, nullptr);
  auto* a = new vector(1, 2, 3, 1);
  g.Add_pt(a);
  EXPECT_EQ(g.Max_pts(), 1);
  EXPECT_EQ(g.pts[0], a);  // stored as handed over
  g.Add_pt(new vector(4, 5, 6, 1));
  EXPECT_EQ(g.Max_pts(), 2);
  EXPECT_NE(g.pts[0], a);  // growth replaced it by a copy (a is released)
  EXPECT_TRUE(g[0] == vector(1, 2, 3, 1));
  EXPECT_TRUE(g[1] == vector(4, 5, 6, 1));

  g.Add_edge(E_(0, 1, 4));
  const edge* first = g.edges[0];
  g.Add_edge(E_(1, 0, 5));
  EXPECT_EQ(g.Max_edges(), 2);
  EXPECT_NE(g.edges[0], first);
  EXPECT_EQ(edges_of(g), (std::vector<E>{{0, 1, 4}, {1, 0, 5}}));
  g.initialized = 1;  // the graph releases its vertices (checked by the leak checker)
}

TEST(GraphStorage, InsertFillsInOrderAndInsertsBelowTheCountLikeAnArray) {
  graph g(4, 3);
  g.initialized = 1;
  g.Insert_pt(new vector(0, 0, 0, 1), 0);
  g.Insert_pt(new vector(2, 0, 0, 1), 1);
  g.Insert_pt(new vector(1, 0, 0, 1), 1);  // below the count: the later ones move up
  EXPECT_EQ(g.Numpts(), 3);
  for (std::int16_t i = 0; i < 3; ++i) EXPECT_EQ(g[i][0], float(i));
  g.Insert_edge(E_(0, 1), 0);
  g.Insert_edge(E_(1, 2), 0);
  EXPECT_EQ(edges_of(g), (std::vector<E>{{1, 2, 0}, {0, 1, 0}}));
}

TEST(GraphStorageDeathTest, InsertAssertions) {
  graph g(2, 2);
  g.initialized = 1;
  auto report = [](const char* text) { return wirekit::test::assertion_report(text, "graph.cpp"); };
  EXPECT_EXIT(g.Insert_pt(new vector, 2), ::testing::ExitedWithCode(3),
              report("(index >=0)&&(index<max_pts)"));
  EXPECT_EXIT(g.Insert_pt(new vector, -1), ::testing::ExitedWithCode(3),
              report("(index >=0)&&(index<max_pts)"));
  EXPECT_EXIT(g.Insert_edge(E_(0, 0), 2), ::testing::ExitedWithCode(3),
              report("(index >= 0) && (index < max_edges)"));
  // A hole below the count would be a slot without an element.
  EXPECT_EXIT(g.Insert_pt(new vector, 1), ::testing::ExitedWithCode(3), report("index<=numpts"));
  EXPECT_EXIT(g.Insert_edge(E_(0, 0), 1), ::testing::ExitedWithCode(3), report("index<=numedges"));
  g.Insert_pt(new vector, 0);
  g.Insert_pt(new vector, 1);
  EXPECT_EXIT(g.Insert_pt(new vector, 0), ::testing::ExitedWithCode(3), report("numpts<max_pts"));
  EXPECT_EXIT(g.Delete_pt(2), ::testing::ExitedWithCode(3), report("(index >=0)&& (index <numpts)"));
  EXPECT_EXIT(g.Replace_pt(-1, nullptr), ::testing::ExitedWithCode(3),
              report("(index >=0)&&(index < numpts)"));
  EXPECT_EXIT(g.Delete_edge(0), ::testing::ExitedWithCode(3),
              report("(index >=0) && (index < numedges)"));
  EXPECT_EXIT(g.enlarge_edge_array_to(2), ::testing::ExitedWithCode(3), report("new_size > max_edges"));
  EXPECT_EXIT(g.enlarge_vertex_array_to(1), ::testing::ExitedWithCode(3), report("new_size > max_pts"));
  EXPECT_EXIT(g[2], ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("(index>=0)&&(index<numpts)", "graph.h"));
  EXPECT_EXIT(g.edge_array(0), ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("(index>=0)&&(index<numedges)", "graph.h"));
}

TEST(GraphStorage, DeleteMovesDownAndLeavesEdgesAlone) {
  graph g(3, 3);
  g.initialized = 1;
  for (int i = 0; i < 3; ++i) g.Add_pt(new vector(float(i), 0, 0, 1));
  g.Add_edge(E_(1, 2));
  g.Add_edge(E_(0, 1));
  g.Delete_pt(0);
  EXPECT_EQ(g.Numpts(), 2);
  EXPECT_EQ(g[0][0], 1.0f);
  EXPECT_EQ(g[1][0], 2.0f);
  EXPECT_EQ(edges_of(g)[0], (E{1, 2, 0}));  // unchanged, now naming a slot out of use
  g.Delete_edge(1);  // the last: nothing moves
  EXPECT_EQ(g.Numedges(), 1);
  EXPECT_EQ(g.Max_edges(), 3);
  auto* q = new vector(9, 9, 9, 1);
  vector* old = g.Replace_pt(0, q);
  EXPECT_TRUE(*old == vector(1, 0, 0, 1));
  EXPECT_EQ(g.Numpts(), 2);
  delete old;  // it passed to the caller
}

TEST(GraphStorage, GrowthKeepsEverythingAndRefusesWhatCannotHold) {
  graph g(2, 2);
  g.initialized = 1;
  g.Add_pt(new vector(1, 1, 1, 1));
  g.Add_pt(new vector(2, 2, 2, 1));
  g.Add_edge(E_(0, 1, 3));
  EXPECT_EQ(g.enlarge_edge_array_to(7), 1);
  EXPECT_EQ(g.Max_edges(), 7);
  EXPECT_EQ(edges_of(g), (std::vector<E>{{0, 1, 3}}));
  EXPECT_EQ(g.enlarge_vertex_array_by(3), 1);
  EXPECT_EQ(g.Max_pts(), 5);
  EXPECT_TRUE(g[1] == vector(2, 2, 2, 1));
  vector* before = g.pts[0];
  EXPECT_EQ(g.enlarge_vertex_array_by(-4), 0);  // 1 slot cannot hold 2 vertices
  EXPECT_EQ(g.enlarge_edge_array_by(-7), 0);
  EXPECT_EQ(g.enlarge_vertex_array_by(32767), 0);  // past the 16-bit capacity
  EXPECT_EQ(g.Max_pts(), 5);
  EXPECT_EQ(g.pts[0], before);
  EXPECT_EQ(g.enlarge_vertex_array_by(-3), 1);  // down to exactly the count
  EXPECT_EQ(g.Max_pts(), 2);
  EXPECT_EQ(g.enlarge_vertex_array_to(3), 1);
}

TEST(GraphStorage, ReplaceEdgeComponentByPairs) {
  graph g(0, 4);
  g.Add_edge(E_(3, 5));
  g.Add_edge(E_(2, 2));
  g.Add_edge(E_(6, 6));
  EXPECT_EQ(g.Replace_edge_component(5, 0, 0, 3, 7, 7, 9), 1);
  EXPECT_EQ(edges_of(g)[0], (E{9, 5, 0}));  // 3 -> 7, then 7 -> 9
  EXPECT_EQ(g.Replace_edge_component(3, 0, 0, 2, 4), 1);
  EXPECT_EQ(edges_of(g)[1], (E{2, 4, 0}));  // the "to" end first, one end per pair
  EXPECT_EQ(g.Replace_edge_component(3, 0, 0, 42, 1), 0);
  EXPECT_EQ(g.Replace_edge_component(4, 0, 0, 6, 1, 99), 1);  // unpaired 99 ignored
  EXPECT_EQ(edges_of(g)[2], (E{6, 1, 0}));
  EXPECT_EQ(g.Replace_edge_component(0, 0, 0), 0);
  EXPECT_EQ(g.Replace_edge_component(-5, 0, 0), 0);
}

TEST(GraphStorage, FourArgumentConstructorKeepsCountsWithinCapacityAndEmptySlots) {
  graph g(2, 1, 3, 2);
  EXPECT_EQ(g.Numpts(), 2);
  EXPECT_EQ(g.Numedges(), 1);
  EXPECT_EQ(g.Max_pts(), 3);
  EXPECT_EQ(g.pts[0], nullptr);
  g.Replace_pt(0, new vector(1, 0, 0, 1));
  g.Replace_pt(1, new vector(0, 1, 0, 1));
  g.edges[0] = E_(0, 1);
  g.initialized = 1;
  const graph over(9, 9, 2, 1);
  EXPECT_EQ(over.Numpts(), 2);
  EXPECT_EQ(over.Numedges(), 1);
  const graph negative(-3, -1);
  EXPECT_EQ(negative.Max_pts(), 0);
}

TEST(GraphStorage, DestructorReleasesVerticesOnlyWhenInitialized) {
  vector kept(7, 7, 7, 1);
  {
    graph g(1, 1);
    g.Add_pt(&kept);  // initialized 0: the graph must not release it
    g.Add_edge(E_(0, 0));
  }
  EXPECT_TRUE(kept == vector(7, 7, 7, 1));
}

TEST(GraphBuild, FromPolygonsTheClosedOutline) {
  polygon square;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}})
    square.Insert(point(x, y, 2, 1));
  square.Tx = 50;
  graph g(square);
  EXPECT_EQ(g.Numpts(), 4);
  EXPECT_EQ(g.Max_pts(), 4);
  EXPECT_EQ(g.Max_edges(), 4);
  EXPECT_EQ(g.initialized, 1);
  EXPECT_EQ(g.Tx, 0);  // the polygon's offset does not pass over
  EXPECT_TRUE(g[2] == vector(1, 1, 2, 1));
  EXPECT_EQ(edges_of(g), (std::vector<E>{{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 0, 0}}));
  square[0][0] = 99;  // nothing is shared
  EXPECT_EQ(g[0][0], 0.0f);

  polygon one;
  one.Insert(point(5, 5, 0, 1));
  graph g1(one);
  EXPECT_EQ(edges_of(g1), (std::vector<E>{{0, 0, 0}}));
  const polygon none;
  graph g0(none);
  EXPECT_EQ(g0.Numpts(), 0);
  EXPECT_EQ(g0.Numedges(), 0);

  polygon clipped;
  clipped.SetClipRect(100, 100, 400, 400);
  for (auto [x, y] : {std::pair{300.f, 200.f}, {500.f, 200.f}, {300.f, 300.f}})
    clipped.Insert(point(x, y, 0, 1));
  clipped.Clip();
  graph gc(clipped);  // sees the clipped outline
  EXPECT_EQ(gc.Numpts(), 4);
  EXPECT_TRUE(gc[1] == vector(400, 200, 0, 1));
}

TEST(GraphBuild, CopySharesNothingAndIsInitialized) {
  graph src(5, 6);
  src.Add_pt(new vector(1, 2, 3, 1));
  src.Add_pt(new vector(4, 5, 6, 1));
  src.Add_edge(E_(0, 1, 9));
  src.Tx = 3;
  src.Ty = 4;
  src.colored = 1;
  graph copy(src);
  EXPECT_EQ(copy.initialized, 1);
  EXPECT_EQ(copy.Max_pts(), 5);
  EXPECT_EQ(copy.Max_edges(), 6);
  EXPECT_EQ(copy.Tx, 3);
  EXPECT_EQ(copy.Ty, 4);
  EXPECT_EQ(copy.colored, 1);
  EXPECT_NE(copy.pts[0], src.pts[0]);
  copy[0][0] = 100;
  copy.edge_array(0).color = 1;
  EXPECT_EQ(src[0][0], 1.0f);
  EXPECT_EQ(src.edge_array(0).color, 9);
  src.initialized = 1;
}

TEST(GraphBuild, ApplyAndIntegerProjection) {
  graph g(4, 0);
  g.initialized = 1;
  g.Add_pt(new vector(100, 50, 0, 1));
  g.Add_pt(new vector(10.9f, -10.9f, -199.5f, 1));
  g.Add_pt(new vector(1000, -3000, 100, 7));   // past the 16-bit products: 32-bit arithmetic
  g.Add_pt(new vector(70000, 0, 0, 1));        // keeps its low 16 bits: 4464
  g.Apply(matrix().Identity());
  g.Project();
  EXPECT_TRUE(g[0] == vector(-100, -50, 0, 1));
  EXPECT_TRUE(g[1] == vector(-5, 5, -199.5f, 1));
  EXPECT_TRUE(g[2] == vector(-2000, 6000, 100, 7));
  EXPECT_TRUE(g[3] == vector(-4464, 0, 0, 1));
  g.Apply(matrix().translate(1, 1, 1));
  EXPECT_TRUE(g[0] == vector(-99, -49, 1, 1));
}

TEST(GraphBuildDeathTest, ProjectionAtTheViewingDistanceIsAnAssertion) {
  graph g(1, 0);
  g.initialized = 1;
  g.Add_pt(new vector(1, 1, 200.7f, 1));  // truncates to 200
  EXPECT_EXIT(g.Project(), ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("(z-VIEW_DISTANCE) != 0", "graph.cpp"));
}

class GraphDraw : public ::testing::Test {
 protected:
  void SetUp() override { draw_calls().clear(); }
};

TEST_F(GraphDraw, ColourChangesOnlyWhenTheEdgeColourChanges) {
  graph g(3, 3);
  g.initialized = 1;
  g.Add_pt(new vector(0, 0, 0, 1));
  g.Add_pt(new vector(10, 0, 0, 1));
  g.Add_pt(new vector(-0.5f, 5.9f, 0, 1));
  g.Add_edge(E_(0, 1, 4));
  g.Add_edge(E_(1, 2, 4));
  g.Add_edge(E_(2, 0, 2));
  g.Tx = 320;
  g.Ty = 200;
  g.colored = 1;
  g.Draw();
  EXPECT_EQ(draw_calls(), (Calls{C(4), L(320, 200, 330, 200), L(330, 200, 319, 205), C(2),
                                 L(319, 205, 320, 200)}));
  draw_calls().clear();
  g.colored = 0;
  g.Tx = 0;
  g.Ty = 0;
  g.Draw();  // x = -0.5 is column 0, and no colour is set
  EXPECT_EQ(draw_calls(), (Calls{L(0, 0, 10, 0), L(10, 0, 0, 5), L(0, 5, 0, 0)}));
}

TEST_F(GraphDraw, EdgesNamingNoVertexInUseArePassedOver) {
  graph g(3, 3);
  g.initialized = 1;
  g.Add_pt(new vector(0, 0, 0, 1));
  g.Add_pt(new vector(1, 1, 0, 1));
  g.Add_edge(E_(0, 2, 3));   // vertex 2 is not in use
  g.Add_edge(E_(-1, 1, 3));
  g.Add_edge(E_(1, 0, 5));
  g.colored = 1;
  g.Draw();
  EXPECT_EQ(draw_calls(), (Calls{C(3), C(5), L(1, 1, 0, 0)}));
  draw_calls().clear();
  graph empty;
  empty.colored = 1;
  empty.Draw();
  EXPECT_TRUE(draw_calls().empty());
}

TEST(Grid, TwentyByTwentyLatticeAndOneEdgePerRow) {
  wirekit::grid gr;
  graph& g = *gr.A_grid;
  EXPECT_EQ(g.Numpts(), 400);
  EXPECT_EQ(g.Max_pts(), 400);
  EXPECT_EQ(g.Numedges(), 20);
  EXPECT_EQ(g.Max_edges(), 40);
  EXPECT_EQ(g.initialized, 0);
  EXPECT_EQ(gr.out_grid, nullptr);
  EXPECT_TRUE(g[0] == vector(-100, -100, 1, 1));
  EXPECT_TRUE(g[19] == vector(-100, 90, 1, 1));
  EXPECT_TRUE(g[20] == vector(-90, -100, 1, 1));
  EXPECT_TRUE(g[399] == vector(90, 90, 1, 1));
  for (std::int16_t i = 0; i < 400; ++i) {
    EXPECT_EQ(g[i][2], 1.0f);
    EXPECT_EQ(g[i][3], 1.0f);
  }
  EXPECT_EQ(edges_of(g)[0], (E{0, 20, 0}));
  EXPECT_EQ(edges_of(g)[1], (E{1, 40, 0}));
  EXPECT_EQ(edges_of(g)[18], (E{18, 380, 0}));
  EXPECT_EQ(edges_of(g)[19], (E{19, 399, 0}));  // the last row ends at the last vertex
  g.initialized = 1;  // the grid hands A_grid over: the test releases it all
  delete gr.A_grid;
}

}  // namespace
