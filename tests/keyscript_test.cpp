// The WIREKIT_KEYS script: counts of idle kbhit calls, keys by character or name (extended keys
// as 0 and their scan code), bad items, and Esc once it is used up.
#include <gtest/gtest.h>

#include "surface/devices/keyscript.h"

namespace {

using wirekit::surface::KeyScript;

TEST(KeyScript, CountsMakeKbhitReportNoKeyThenEscForever) {
  KeyScript k("2");
  EXPECT_FALSE(k.kbhit());
  EXPECT_FALSE(k.kbhit());
  EXPECT_TRUE(k.kbhit());
  EXPECT_TRUE(k.kbhit());  // kbhit does not take the key
  EXPECT_EQ(k.getch(), 27);
  EXPECT_EQ(k.getch(), 27);
}

TEST(KeyScript, KeysWaitUntilTakenAndGetchPassesOverCounts) {
  KeyScript k("a, 1 ,enter,space,esc,3,q");
  EXPECT_TRUE(k.kbhit());
  EXPECT_EQ(k.getch(), 'a');
  EXPECT_FALSE(k.kbhit());  // the count of 1
  EXPECT_EQ(k.getch(), 13);
  EXPECT_EQ(k.getch(), 32);
  EXPECT_EQ(k.getch(), 27);
  EXPECT_EQ(k.getch(), 'q');  // passes over the whole count of 3
  EXPECT_EQ(k.getch(), 27);
}

TEST(KeyScript, NamedKeysInAnyCaseGiveTheirConsoleCodes) {
  struct Case { const char* item; std::vector<int> codes; };
  const Case cases[] = {
      {"esc", {27}},      {"ESC", {27}},      {"Enter", {13}},    {"SPACE", {32}},
      {"tab", {9}},       {"backspace", {8}}, {"up", {0, 72}},    {"DOWN", {0, 80}},
      {"left", {0, 75}},  {"right", {0, 77}}, {"home", {0, 71}},  {"end", {0, 79}},
      {"pgup", {0, 73}},  {"PgDn", {0, 81}},  {"ins", {0, 82}},   {"del", {0, 83}},
      {"f1", {0, 59}},    {"F5", {0, 63}},    {"f10", {0, 68}},   {"f11", {0, 133}},
      {"f12", {0, 134}},  {"A", {'A'}},       {"a", {'a'}},       {",", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    KeyScript k(c.item, &problems);
    EXPECT_TRUE(problems.empty()) << c.item;
    for (int code : c.codes) {
      EXPECT_TRUE(k.kbhit()) << c.item;  // the second code waits as the first did
      EXPECT_EQ(k.getch(), code) << c.item;
    }
    EXPECT_EQ(k.getch(), 27) << c.item << ": no more codes than the key's";
  }
}

// In single quotes an item is the character itself, so that digits, the comma and the space
// can be keys; spaces around the quotes are passed over as around any item.
TEST(KeyScript, QuotedItemsAreTheirLiteralCharacter) {
  struct Case { const char* script; std::vector<int> codes; };
  const Case cases[] = {
      {"'1'", {'1'}},
      {"'1','2','3'", {'1', '2', '3'}},
      {"',' , ',',x", {',', ',', 'x'}},
      {"' ',' '", {' ', ' '}},
      {"'''", {'\''}},
      {"'", {'\''}},  // a lone quote is a one-character item as ever
      {" 'a'  ,  'b' ", {'a', 'b'}},
      {"'e','s','c'", {'e', 's', 'c'}},
      {"'0'", {'0'}},  // a digit, not a count of 0
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    KeyScript k(c.script, &problems);
    EXPECT_TRUE(problems.empty()) << c.script;
    for (int code : c.codes) {
      EXPECT_TRUE(k.kbhit()) << c.script;
      EXPECT_EQ(k.getch(), code) << c.script;
    }
    EXPECT_EQ(k.getch(), 27) << c.script << ": no more keys than written";
  }
  // Quotes around more than one character, or left open, are not a key.
  std::vector<std::string> problems;
  KeyScript k("'ab','a'b,'a,q", &problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"'ab'", "'a'b", "'a"}));
  EXPECT_EQ(k.getch(), 'q');
}

TEST(KeyScript, BadItemsAreReportedAsWrittenAndSkipped) {
  std::vector<std::string> problems;
  KeyScript k(",,0,bogus,1,,x,f0,f13,F01,99999999999999999999999,18446744073709551615,", &problems);
  EXPECT_FALSE(k.kbhit());
  EXPECT_TRUE(k.kbhit());
  EXPECT_EQ(k.getch(), 'x');
  EXPECT_FALSE(k.kbhit());  // the largest count there is: still a count
  EXPECT_EQ(problems, (std::vector<std::string>{"bogus", "f0", "f13", "F01",
                                                 "99999999999999999999999"}));
}

TEST(KeyScript, EmptyScriptHasEscWaiting) {
  KeyScript k("");
  EXPECT_TRUE(k.kbhit());
  EXPECT_EQ(k.getch(), 27);
}

}  // namespace
