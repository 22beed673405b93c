// clipdemo's own edge tests, Inside and Intersect, compiled from the program's source.
#include <gtest/gtest.h>

#include <string>

#define main clipdemo_main
#include "demo/intersec.cpp"
#undef main

namespace {

// The four edges exactly as the program sets them up.
const ClipLine Left{{100, 100}, {100, 400}, LEFT};
const ClipLine Right{{400, 100}, {400, 400}, RIGHT};
const ClipLine Bottom{{100, 400}, {400, 400}, BOTTOM};
const ClipLine Top{{100, 100}, {400, 100}, TOP};

TEST(Inside, StrictlyOnTheInnerSideOfEachEdge) {
  struct Case { point p; const ClipLine* edge; int inside; };
  const Case cases[] = {
      {{100, 250}, &Left, 0},   {{101, 250}, &Left, 1},   {{99, 250}, &Left, 0},
      {{250, 400}, &Bottom, 0}, {{250, 399}, &Bottom, 1}, {{250, 401}, &Bottom, 0},
      {{400, 250}, &Right, 0},  {{399.5f, 250}, &Right, 1}, {{450, 250}, &Right, 0},
      {{250, 100}, &Top, 0},    {{250, 100.25f}, &Top, 1}, {{250, 50}, &Top, 0},
      {{250, 250}, &Left, 1},   {{250, 250}, &Right, 1},  {{250, 250}, &Bottom, 1},
      {{250, 250}, &Top, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Inside(c.p, *c.edge), c.inside) << c.p.x << "," << c.p.y << " edge "
                                              << int(c.edge->clipExtreme);
}

TEST(Intersect, CrossesTheLineOfTheEdge) {
  struct Case { point first, second; const ClipLine* edge; float x, y; };
  const Case cases[] = {
      {{250, 250}, {50, 50}, &Left, 100, 100},       // the first step of a cycle
      {{250, 250}, {50, 449}, &Left, 100, 399.25f},  // the last step of sweep 1
      {{250, 250}, {450, 51}, &Right, 400, 100.75f}, // the last step of sweep 3
      {{250, 250}, {449, 450}, &Bottom, 399.25f, 400},
      {{250, 250}, {51, 50}, &Top, 100.75f, 100},
      {{0, 0}, {10, 10}, &Left, 100, 100},           // the whole line, beyond both points
  };
  for (const Case& c : cases) {
    const point r = Intersect(c.first, c.second, *c.edge);
    EXPECT_EQ(r.x, c.x) << c.second.x << "," << c.second.y;
    EXPECT_EQ(r.y, c.y) << c.second.x << "," << c.second.y;
  }
}

TEST(Intersect, UnknownCodeComputesNothing) {
  const ClipLine odd{{100, 100}, {100, 400}, 3};
  const point r = Intersect({250, 250}, {50, 50}, odd);
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.y, 0.0f);
}

TEST(InsideDeathTest, BadBoundaryCodeFailsTheAssertion) {
  const char* expected =
      "^Assertion failed: \\(clipBoundary.clipExtreme==TOP\\)\\|\\|"
      "\\(clipBoundary.clipExtreme==BOTTOM\\)\\|\\| \\(clipBoundary.clipExtreme==LEFT\\)\\|\\|"
      "\\(clipBoundary.clipExtreme==RIGHT\\), file intersec.cpp, line [0-9]+\n"
      "Abnormal program termination\n$";
  for (int code : {0, 3, 16, 255}) {
    const ClipLine bad{{100, 100}, {100, 400}, static_cast<std::uint8_t>(code)};
    EXPECT_EXIT(Inside({1, 1}, bad), ::testing::ExitedWithCode(3), expected) << code;
  }
}

}  // namespace
