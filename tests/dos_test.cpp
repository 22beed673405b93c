// <dos.h> and the console's echo and push-back: a C program of the era built against the
// headers, delay in each setting, the time of day, and the square wave behind sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <sstream>
#include <vector>

#include "surface/dos.h"
#include "surface/graphics.h"
#include "surface/devices/tone.h"
#include "tests/support/run.h"

namespace {

TEST(EraProgram, GetcheEchoesPrintableKeysAndUngetchPushesOneBack) {
  // Keys a, b, Enter, then an extended key (0 and its scan code 72) and c; then end of input,
  // which is Esc.
  const std::string keys("ab\n\0Hc", 6);
  // No display: the echo goes to standard output.
  const auto r = wirekit::test::run(ERA_PROBE_PATH, {{"WIREKIT_KEYS", ""}, {"DISPLAY", ""},
                                                     {"WAYLAND_DISPLAY", ""}}, keys);
  EXPECT_EQ(r.status, 0) << r.err;
  const auto body = r.out.substr(r.out.find("delay"));
  EXPECT_EQ(body.substr(body.find('\n') + 1),
            "a[97]b[98]\n[13][0][72]c[99][ungetch 113 -1]q[113]\n");
}

TEST(EraProgram, TimeOfDayIsTheLocalClockAndDelayWaitsWithoutGraphics) {
  const auto r = wirekit::test::run(ERA_PROBE_PATH, {{"WIREKIT_KEYS", ""}, {"DISPLAY", ""},
                                                     {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string word;
  int hour = -1, minute = -1, second = -1, hundredths = -1;
  long delayed = -1;
  out >> word >> hour >> minute >> second >> hundredths >> word >> delayed;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int day = 24 * 3600;
  const int apart = ((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) -
                     (hour * 3600 + minute * 60 + second) + day) % day;
  EXPECT_LE(apart, 60) << r.out;  // the same clock, read a moment apart
  EXPECT_GE(hour, 0);
  EXPECT_LT(minute, 60);
  EXPECT_LT(second, 60);
  EXPECT_GE(hundredths, 0);
  EXPECT_LT(hundredths, 100);
  EXPECT_GE(delayed, 200) << "a delay without graphics waits in real time";
}

TEST(Delay, HeadlessTakesNoTimeSoScriptedRunsStayFast) {
  setenv("WIREKIT_SURFACE", "headless", 1);
  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), 0);
  const auto start = std::chrono::steady_clock::now();
  delay(600000);  // ten minutes, were it real
  sound(1000);    // silence, and no error
  nosound();
  const auto spent = std::chrono::steady_clock::now() - start;
  closegraph();
  EXPECT_LT(spent, std::chrono::seconds(60));
}

// Lengths of the runs of equal samples, and the values seen.
std::vector<int> runs(const std::vector<std::int16_t>& samples) {
  std::vector<int> out;
  for (std::size_t i = 0; i < samples.size();) {
    std::size_t j = i;
    while (j < samples.size() && samples[j] == samples[i]) ++j;
    out.push_back(static_cast<int>(j - i));
    i = j;
  }
  return out;
}

TEST(SquareWave, HalfPeriodsAreWholeSamplesAndTheFrequencyIsExact) {
  struct Case {
    unsigned rate, hz;
    int shortest, longest;  // half-period lengths in samples
  };
  const Case cases[] = {{44100, 441, 50, 50}, {44100, 440, 50, 51}, {44100, 1000, 22, 23},
                        {8000, 4000, 1, 1},   {44100, 37, 595, 596}, {44100, 22050, 1, 1}};
  for (const Case& c : cases) {
    wirekit::surface::SquareWave wave(c.rate);
    wave.set_frequency(c.hz);
    std::vector<std::int16_t> second(c.rate);
    wave.fill(second);
    const auto r = runs(second);
    // Whole half periods only: the first may be cut by the start, the last by the end.
    ASSERT_GT(r.size(), 2u) << c.hz;
    for (std::size_t i = 1; i + 1 < r.size(); ++i) {
      EXPECT_GE(r[i], c.shortest) << c.hz << " Hz, run " << i;
      EXPECT_LE(r[i], c.longest) << c.hz << " Hz, run " << i;
    }
    // Changes of level in one second: two a period (one may fall on the first sample).
    EXPECT_GE(r.size() - 1, 2 * std::size_t{c.hz} - 1) << c.hz << " Hz";
    EXPECT_LE(r.size() - 1, 2 * std::size_t{c.hz}) << c.hz << " Hz";
    for (const auto s : second)
      ASSERT_TRUE(s == wirekit::surface::SquareWave::amplitude ||
                  s == -wirekit::surface::SquareWave::amplitude);
  }
}

TEST(SquareWave, ZeroAndFrequenciesTheSamplesCannotCarryAreSilence) {
  for (unsigned hz : {0u, 22051u, 100000u, 0xFFFFFFFFu}) {
    wirekit::surface::SquareWave wave(44100);
    wave.set_frequency(hz);
    std::vector<std::int16_t> out(1000, 7);
    wave.fill(out);
    EXPECT_EQ(out, std::vector<std::int16_t>(1000, 0)) << hz;
  }
  wirekit::surface::SquareWave wave(44100);
  wave.set_frequency(441);
  std::vector<std::int16_t> out(75);
  wave.fill(out);
  wave.set_frequency(0);  // nosound: silent from the next buffer on
  wave.fill(out);
  EXPECT_EQ(out, std::vector<std::int16_t>(75, 0));
}

}  // namespace
