// The settings: the speed, colour depth and key script values, what is refused and how the
// refusal reads, and the number conversion that must not depend on the locale.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "surface/session/settings.h"
#include "tests/support/run.h"

namespace {

using namespace wirekit::surface;

Settings from(const std::map<std::string, std::string>& env) {
  return read_settings([&](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(Speed, MaxInAnyCaseOrADecimalNumberOfAtLeastOnePixelASecond) {
  struct Case { const char* text; std::optional<double> speed; };
  const Case cases[] = {
      {"max", 0.0},       {"MAX", 0.0},         {"Max", 0.0},        {"50000", 50000.0},
      {"2.5e5", 250000.0}, {"1", 1.0},           {"1.0", 1.0},        {".5e1", 5.0},
      {"7.", 7.0},        {"1E3", 1000.0},      {"1e+3", 1000.0},    {"1e308", 1e308},
      {"0.9", std::nullopt},  // one pixel would take longer than a second
      {"0", std::nullopt},    {"-3", std::nullopt},  {"+5", std::nullopt},
      {"fast", std::nullopt}, {"12px", std::nullopt}, {" 5", std::nullopt},
      {"5 ", std::nullopt},   {"nan", std::nullopt},  {"inf", std::nullopt},
      {"1e400", std::nullopt}, {"0x10", std::nullopt}, {"1e", std::nullopt},
      {".", std::nullopt},    {"1,5", std::nullopt},  {"maximum", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_speed(c.text), c.speed) << c.text;
}

// Digits, fractions and exponents drawn at random: the same double as std::from_chars gives.
TEST(Speed, ConvertsExactlyAsFromCharsDoes) {
  std::mt19937 rng(7);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + rng() % 10);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text(1, '1');
    text.append(digits(int(rng() % 12)));
    if (rng() % 2) text.append(1, '.').append(digits(int(rng() % 25)));
    if (rng() % 2) text.append(rng() % 2 ? "e-" : "e").append(std::to_string(rng() % 30));
    double expected = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(res.ec, std::errc{}) << text;
    const auto got = parse_speed(text);
    if (expected < 1) {
      EXPECT_FALSE(got) << text;
    } else {
      ASSERT_TRUE(got) << text;
      EXPECT_EQ(*got, expected) << text;  // bit for bit, not nearly
    }
  }
}

TEST(Speed, ADecimalCommaLocaleChangesNothing) {
  const auto dir = wirekit::test::fresh_dir("settings-locale");
  const std::string cmd = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() +
                          " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "no de_DE locale could be made";
    GTEST_SKIP() << "localedef cannot make de_DE";
  }
  setenv("LOCPATH", dir.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 2.5);
  ASSERT_STREQ(buf, "2,5");  // the C library does follow it
  EXPECT_EQ(parse_speed("2.5e5"), 250000.0);
  EXPECT_EQ(parse_speed("1,5"), std::nullopt);
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}

TEST(Settings, ARefusedSpeedIsNamedWithTheAcceptedFormsAndTheDefault) {
  const Settings s = from({{"WIREKIT_SPEED", "fa\x1bst"}});
  EXPECT_EQ(s.speed, Settings::default_speed);
  ASSERT_EQ(s.warnings.size(), 1u);
  EXPECT_EQ(s.warnings[0],
            "WIREKIT_SPEED='fa\\x1bst' is not a speed: give pixels per second (a number of at "
            "least 1, such as 50000 or 2.5e5) or max; using the default, 200000");
  EXPECT_EQ(from({{"WIREKIT_SPEED", "MAX"}}).speed, 0.0);
  EXPECT_TRUE(from({{"WIREKIT_SPEED", "MAX"}}).warnings.empty());
  EXPECT_TRUE(from({{"WIREKIT_SPEED", ""}}).warnings.empty());  // empty counts as unset
}

TEST(Settings, EveryVariableIsReadAndEmptyValuesCountAsUnsetSaveTheKeyScript) {
  const Settings s = from({{"WIREKIT_SURFACE", "terminal"}, {"WIREKIT_SNAPSHOT", "out"},
                           {"WIREKIT_KEYS", "a,2"}, {"WIREKIT_COLORS", "256"},
                           {"DISPLAY", ":3"}, {"WAYLAND_DISPLAY", "w"},
                           {"SDL_VIDEODRIVER", "x11"}, {"TERM", "xterm"},
                           {"COLORTERM", "truecolor"}});
  EXPECT_EQ(s.surface, "terminal");
  EXPECT_EQ(s.snapshot, "out");
  EXPECT_EQ(s.keys, "a,2");
  EXPECT_EQ(s.colours, ColourDepth::indexed_256);
  EXPECT_EQ(s.display, ":3");
  EXPECT_EQ(s.wayland_display, "w");
  EXPECT_EQ(s.sdl_videodriver, "x11");
  EXPECT_EQ(s.term, "xterm");
  EXPECT_EQ(s.colorterm, "truecolor");
  EXPECT_TRUE(s.warnings.empty());
  const Settings empty = from({{"WIREKIT_KEYS", ""}, {"WIREKIT_SURFACE", ""}});
  EXPECT_EQ(empty.keys, "");  // a script without keys: Esc waits at once
  EXPECT_EQ(empty.surface, "");
  EXPECT_FALSE(from({}).keys);
}

// Both scripts report the items they cannot read in one form.
TEST(Settings, BadScriptItemsAreNamedOnceEachShownSafelyAndInAFewLinesAtMost) {
  struct Case { std::string setting, good, one, many; };
  const Case cases[] = {
      {"WIREKIT_KEYS", "a", "a key or a count", "keys or counts"},
      {"WIREKIT_MOUSE", "click left", "a mouse action or a count", "mouse actions or counts"},
  };
  const std::string tail = "," + std::string(200, 'z') + ",99999999999999999999999,f11x,more1,more2";
  for (const Case& c : cases) {
    const Settings s = from({{c.setting, "bogus," + c.good + ",bogus,\x01\x7f\x1b[2J\\" + tail}});
    const std::vector<std::string> expected = {
        c.setting + ": 'bogus' is not " + c.one + "; skipped",
        c.setting + ": '\\x01\\x7f\\x1b[2J\\x5c' is not " + c.one + "; skipped",
        c.setting + ": '" + std::string(40, 'z') + "...' is not " + c.one + "; skipped",
        c.setting + ": 4 more items that are not " + c.many + "; skipped",
    };
    EXPECT_EQ(s.warnings, expected);
    EXPECT_TRUE(from({{c.setting, c.good + ", 3," + c.good}}).warnings.empty()) << c.setting;
  }
}

TEST(Settings, ColourDepthIsGivenOrGuessedFromTheTerminal) {
  struct Case { const char* colors; std::optional<ColourDepth> depth; };
  const Case given[] = {{"24bit", ColourDepth::true_colour}, {"256", ColourDepth::indexed_256},
                        {"16", ColourDepth::ansi_16},       {"8", std::nullopt},
                        {"", std::nullopt}};
  for (const Case& c : given) EXPECT_EQ(parse_colours(c.colors), c.depth) << c.colors;
  EXPECT_EQ(from({{"WIREKIT_COLORS", "many"}}).warnings.size(), 1u);

  struct Guess { const char* term; const char* colorterm; std::optional<ColourDepth> depth; };
  const Guess guesses[] = {
      {"xterm-256color", "truecolor", ColourDepth::true_colour},
      {"xterm", "24bit", ColourDepth::true_colour},
      {"screen", "TrueColor", ColourDepth::true_colour},
      {"xterm-256color", "", ColourDepth::indexed_256},
      {"tmux-256color", "", ColourDepth::indexed_256},
      {"xterm", "", ColourDepth::ansi_16},
      {"linux", "", ColourDepth::ansi_16},
      {"vt100", "yes", ColourDepth::ansi_16},
      {"dumb", "truecolor", std::nullopt},
      {"", "truecolor", std::nullopt},
  };
  for (const Guess& g : guesses)
    EXPECT_EQ(guess_colour_depth(g.term, g.colorterm), g.depth) << g.term << "/" << g.colorterm;
}

TEST(Settings, TextIsShownSafely) {
  struct Case { const char* text; std::size_t limit; const char* shown; };
  const Case cases[] = {{"abc", 40, "'abc'"},        {"a\nb", 40, "'a\\x0ab'"},
                        {"\xc3\xa9", 40, "'\\xc3\\xa9'"}, {"abcdef", 3, "'abc...'"},
                        {"it's", 40, "'it\\x27s'"},  {"", 40, "''"}};
  for (const Case& c : cases) EXPECT_EQ(shown_safely(c.text, c.limit), c.shown) << c.text;
}

}  // namespace
