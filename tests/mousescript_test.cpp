// The WIREKIT_MOUSE script: its items, the steps it plays read by read, and the items it
// cannot read (their warnings are the settings').
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "surface/devices/mousescript.h"

namespace {

using wirekit::surface::MouseEvent;
using wirekit::surface::MouseScript;

// One read's events as text: "m100,50" a move, "p0" a press of button 0, "r0" its release.
std::string text(std::span<const MouseEvent> events) {
  std::ostringstream out;
  for (const MouseEvent& e : events) {
    if (!out.str().empty()) out << ' ';
    switch (e.kind) {
      case MouseEvent::Kind::move: out << 'm' << e.x << ',' << e.y; break;
      case MouseEvent::Kind::press: out << 'p' << e.button; break;
      case MouseEvent::Kind::release: out << 'r' << e.button; break;
      case MouseEvent::Kind::wait: out << 'w'; break;
    }
  }
  return out.str();
}

TEST(MouseScript, PlaysEventsUpToEachCountAndHoldsForItsReads) {
  struct Case {
    const char* script;
    std::vector<std::string> reads;  // what each read in turn plays
  };
  const Case cases[] = {
      {"move 100 50", {"m100,50", "", ""}},
      {"move 100 50, press left, 2, release left", {"m100,50 p0", "", "r0", ""}},
      {"3, click right", {"", "", "", "p1 r1", ""}},
      {"click middle,1,click left", {"p2 r2", "p0 r0", ""}},
      {" MOVE  -3\t7 ,Press LEFT,, release Left ", {"m-3,7 p0 r0", ""}},
      {"move -32768 32767", {"m-32768,32767"}},
      {"0, move 1 2", {"m1,2"}},  // a count of 0 holds nothing
      {"", {"", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    MouseScript script(c.script, &problems);
    EXPECT_TRUE(problems.empty()) << c.script;
    for (std::size_t i = 0; i < c.reads.size(); ++i)
      EXPECT_EQ(text(script.step()), c.reads[i]) << c.script << ", read " << i + 1;
    EXPECT_TRUE(script.used_up()) << c.script;
  }
}

TEST(MouseScript, ItemsItCannotReadAreReportedAndSkipped) {
  const std::vector<std::string> bad = {
      "move 1",          "move 1 2 3",        "move x 2",         "move 32768 0",
      "move 0 -32769",   "press",             "press thumb",      "hold left",
      "4294967296",      "99999999999999999", "-5",               "left",
      "move 1.5 2",      "click left right"};
  std::string all;
  for (const auto& item : bad) all += item + ",";
  all += "press left";
  std::vector<std::string> problems;
  MouseScript script(all, &problems);
  EXPECT_EQ(problems, bad);
  EXPECT_EQ(text(script.step()), "p0");  // the good item after them still plays
}

}  // namespace
