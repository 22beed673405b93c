// The WIREKIT_KEYS script: counts of idle kbhit calls, keys, and Esc once it is used up.
#include <gtest/gtest.h>

#include "surface/keyscript.h"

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

TEST(KeyScript, EmptyItemsZeroCountsAndBadItemsAreSkipped) {
  std::vector<std::string> problems;
  KeyScript k(",,0,bogus,1,,x,", &problems);
  EXPECT_FALSE(k.kbhit());
  EXPECT_TRUE(k.kbhit());
  EXPECT_EQ(k.getch(), 'x');
  EXPECT_EQ(k.getch(), 27);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "bogus");
}

TEST(KeyScript, HugeCountsDoNotOverflow) {
  KeyScript k("99999999999999999999999");
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(k.kbhit());
  EXPECT_EQ(k.getch(), 27);
}

TEST(KeyScript, EmptyScriptHasEscWaiting) {
  KeyScript k("");
  EXPECT_TRUE(k.kbhit());
  EXPECT_EQ(k.getch(), 27);
}

}  // namespace
