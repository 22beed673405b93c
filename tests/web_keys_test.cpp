// The browser's key names as console codes: the same codes the window gives for each key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/backends/web/web_keys.h"

namespace {

using wirekit::surface::web_console_codes;

struct Case {
  std::string key;
  bool ctrl;
  std::vector<int> codes;
};

TEST(WebKeys, NamesBecomeTheWindowsConsoleCodes) {
  const Case cases[] = {
      {"a", false, {'a'}},           {"Z", false, {'Z'}},          {" ", false, {32}},
      {"~", false, {'~'}},           {"F", false, {'F'}},          {"Escape", false, {27}},
      {"Esc", false, {27}},
      {"Enter", false, {13}},        {"Backspace", false, {8}},    {"Tab", false, {9}},
      {"ArrowUp", false, {0, 72}},   {"ArrowDown", false, {0, 80}},
      {"ArrowLeft", false, {0, 75}}, {"ArrowRight", false, {0, 77}},
      {"Home", false, {0, 71}},      {"End", false, {0, 79}},      {"PageUp", false, {0, 73}},
      {"PageDown", false, {0, 81}},  {"Insert", false, {0, 82}},   {"Delete", false, {0, 83}},
      {"F1", false, {0, 59}},        {"F10", false, {0, 68}},
      {"c", true, {3}},              {"A", true, {1}},             {"z", true, {26}},
      {"ArrowUp", true, {0, 72}},    {"Escape", true, {27}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web_console_codes(c.key, c.ctrl), c.codes) << "key '" << c.key << "' ctrl " << c.ctrl;
  }
}

TEST(WebKeys, KeysTheConsoleDoesNotHaveGiveNothing) {
  const Case cases[] = {
      {"Shift", false, {}}, {"Control", false, {}}, {"Dead", false, {}}, {"F11", false, {}},
      {"F0", false, {}},    {"F01x", false, {}},    {"F1x", false, {}},  {"", false, {}},
      {"é", false, {}},     {"\x7f", false, {}},    {"\x1f", false, {}}, {"1", true, {}},
      {"[", true, {}},      {"Unidentified", false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web_console_codes(c.key, c.ctrl), c.codes) << "key '" << c.key << "' ctrl " << c.ctrl;
  }
}

}  // namespace
