// DOS line input from keys: echo, rubbing out, starting again, the end of the line and of
// input, and the length DOS kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/model/line_editor.h"

namespace {

using wirekit::surface::LineEditor;

struct Typed {
  std::string echo;
  std::string line;
  bool ended = false;
  bool done = false;
};

Typed type(const std::vector<int>& keys, int column = 0) {
  LineEditor e(column);
  Typed t;
  for (int k : keys) t.echo += e.key(k);
  t.done = e.done();
  t.line = e.line(&t.ended);
  return t;
}

constexpr int enter = 13, bs = 8, esc = 27, ctrl_z = 26;

TEST(LineEditor, KeysAreEchoedAndEditedAsDosDid) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int column;
    std::string echo, line;
    bool ended;
  };
  const Case cases[] = {
      {"plain", {'4', '2', enter}, 0, "42\r\n", "42\n", false},
      {"backspace", {'a', 'b', bs, 'c', enter}, 0, "ab\b \bc\r\n", "ac\n", false},
      {"backspace on nothing", {bs, 'x', enter}, 0, "x\r\n", "x\n", false},
      {"left arrow rubs out", {'a', 'b', 0, 75, enter}, 0, "ab\b \b\r\n", "a\n", false},
      {"other extended keys", {'a', 0, 72, 0, 59, enter}, 0, "a\r\n", "a\n", false},
      {"tab to the stop", {'a', '\t', 'b', enter}, 6, "a b\r\n", "a\tb\n", false},
      {"control keys as carets", {1, enter}, 0, "^A\r\n", "\x01\n", false},
      {"rubbing out a caret", {1, bs, enter}, 0, "^A\b \b\b \b\r\n", "\n", false},
      {"esc starts again", {'n', 'o', esc, 'y', enter}, 3, "no\\\r\n   y\r\n", "y\n", false},
      {"ctrl-z alone ends input", {ctrl_z, enter}, 0, "^Z\r\n", "", true},
      {"ctrl-z after text", {'h', 'i', ctrl_z, 'x', enter}, 0, "hi^Zx\r\n", "hi", true},
      {"ctrl-d as ctrl-z", {4, enter}, 0, "^D\r\n", "", true},
      {"ctrl-z rubbed out", {ctrl_z, bs, 'k', enter}, 0, "^Z\b \b\b \bk\r\n", "k\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Typed t = type(c.keys, c.column);
    EXPECT_TRUE(t.done);
    EXPECT_EQ(t.echo, c.echo);
    EXPECT_EQ(t.line, c.line);
    EXPECT_EQ(t.ended, c.ended);
  }
}

TEST(LineEditor, TabsEchoToTheNextStopFromTheStartColumn) {
  // The tab from column 6 ("a" at 6 takes it to 7) fills one cell; rubbing it out takes one.
  EXPECT_EQ(type({'a', '\t', bs, enter}, 6).echo, "a \b \b\r\n");
  EXPECT_EQ(type({'\t', bs, enter}, 0).echo, std::string(8, ' ') + "\b \b\b \b\b \b\b \b"
                                                 "\b \b\b \b\b \b\b \b\r\n");
}

TEST(LineEditor, KeepsAtMost127CharactersAndBeepsPastThem) {
  std::vector<int> keys(130, 'x');
  keys.push_back(enter);
  const Typed t = type(keys);
  EXPECT_EQ(t.line, std::string(127, 'x') + "\n");
  EXPECT_EQ(t.echo, std::string(127, 'x') + "\a\a\a\r\n");
}

TEST(LineEditor, KeysAfterEnterAreLeftAlone) {
  LineEditor e;
  e.key('a');
  e.key(enter);
  EXPECT_EQ(e.key('b'), "");
  bool ended = true;
  EXPECT_EQ(e.line(&ended), "a\n");
  EXPECT_FALSE(ended);
  EXPECT_FALSE(LineEditor().done());
}

}  // namespace
