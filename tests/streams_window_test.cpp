// Standard input typed in the window (a real X server, Xvfb, keys sent through XTEST by
// xdotool): a prompt without a newline, then scanf reads the line typed, edited with
// Backspace, and the program answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/run.h"
#include "tests/support/xserver.h"

namespace {

using wirekit::test::no_leak_check;

class WindowStreams : public wirekit::test::XvfbTest {
 protected:
  // Runs xdotool against our server; whether it succeeded.
  bool xdotool(const std::string& args) const {
    const std::string command = "DISPLAY=" + x_.name() + " xdotool " + args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
};

bool wait_output(wirekit::test::Child& child, const std::string& text, double seconds) {
  return wirekit::test::wait_until(seconds,
                                   [&] { return child.output().find(text) != std::string::npos; });
}

TEST_F(WindowStreams, APromptIsAnsweredByKeysTypedInTheWindow) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "xdotool is not installed";
    GTEST_SKIP() << "xdotool is not installed";
  }
  wirekit::test::Child child(
      STREAMS_PROBE_PATH,
      {{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"}, {"WIREKIT_KEYS", ""},
       {"WIREKIT_SPEED", "max"}, {"ASAN_OPTIONS", no_leak_check}},
      "prompt");
  const auto w = wirekit::test::wait_for_window(x_.display(), "streams_probe", 20);
  ASSERT_TRUE(w);
  // The prompt is out before anything is read: the program is waiting in scanf.
  ASSERT_TRUE(wait_output(child, "Name? ", 20)) << child.output();
  const std::string id = std::to_string(*w);
  ASSERT_TRUE(xdotool("windowfocus --sync " + id));
  ASSERT_TRUE(xdotool("type --delay 20 Adx"));
  ASSERT_TRUE(xdotool("key --delay 20 BackSpace a Return"));
  ASSERT_TRUE(wait_output(child, "Age? ", 20)) << child.output();
  ASSERT_TRUE(xdotool("type --delay 20 36"));
  ASSERT_TRUE(xdotool("key --delay 20 Return"));
  ASSERT_TRUE(wait_output(child, "Hello, Ada (36)!\n", 20)) << child.output();
  ASSERT_TRUE(xdotool("key q"));
  const auto r = child.finish(20);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Name? Age? Hello, Ada (36)!\n");
}

}  // namespace
