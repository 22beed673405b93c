// The assertion report: exact text, base file name, line, and exit status 3.
#include <gtest/gtest.h>

#include <string>

#include "runtime/check.h"
#include "runtime/int16.h"

namespace {

TEST(CheckDeathTest, ReportsExpressionBaseNameAndLineThenExitsWith3) {
  const int line = __LINE__ + 3;
  const std::string expected = "^Assertion failed: 1 == 2, file check_test.cpp, line " +
      std::to_string(line) + "\nAbnormal program termination\n$";
  EXPECT_EXIT(WIREKIT_CHECK(1 == 2), ::testing::ExitedWithCode(3), expected);
}

TEST(CheckTest, PassingCheckDoesNothing) {
  int evaluated = 0;
  WIREKIT_CHECK(++evaluated == 1);
  EXPECT_EQ(evaluated, 1);  // evaluated exactly once, also in release builds
}

TEST(CheckTest, BaseNameStripsEveryFolder) {
  EXPECT_STREQ(wirekit::runtime::base_name("geometry/polygon.cpp"), "polygon.cpp");
  EXPECT_STREQ(wirekit::runtime::base_name("/a/b\\graph.h"), "graph.h");
  EXPECT_STREQ(wirekit::runtime::base_name("point.cpp"), "point.cpp");
}

TEST(TruncTest, TowardZeroAndWrapsToSixteenBits) {
  using wirekit::runtime::trunc_to_int16;
  struct Case { float in; int out; };
  const Case cases[] = {
      {399.75f, 399}, {-0.75f, 0}, {-1.5f, -1}, {32767.9f, 32767}, {32768.0f, -32768},
      {65537.0f, 1}, {-32769.0f, 32767}, {1e20f, 0}, {-70000.5f, -4464},
      {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0}};
  for (const Case& c : cases) EXPECT_EQ(trunc_to_int16(c.in), c.out) << c.in;
}

}  // namespace
