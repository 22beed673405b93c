// A test fixture with the graphics open on the headless backend in the default mode (640x480,
// no snapshots), closed after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "surface/graphics.h"

namespace wirekit::test {

class HeadlessGraphics : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WIREKIT_SURFACE", "headless", 1);
    unsetenv("WIREKIT_SNAPSHOT");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override { closegraph(); }
};

}  // namespace wirekit::test
