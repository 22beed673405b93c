// delay, sound and the mouse buttons in the window backend, in a real X server (Xvfb): a
// delay that lasts its time asleep, presses read back through the driver, and the square wave
// as SDL's audio receives it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run.h"
#include "tests/support/xserver.h"

namespace {

using wirekit::test::no_leak_check;

bool wait_output(wirekit::test::Child& child, const std::string& text, double seconds) {
  return wirekit::test::wait_until(seconds,
                                   [&] { return child.output().find(text) != std::string::npos; });
}

class WindowDos : public wirekit::test::XvfbTest {
 protected:
  std::map<std::string, std::string> env(std::map<std::string, std::string> more = {}) const {
    more.insert({{"DISPLAY", x_.name()}, {"WIREKIT_SURFACE", "window"}, {"WIREKIT_KEYS", ""},
                 {"WIREKIT_MOUSE", ""}, {"ASAN_OPTIONS", no_leak_check}});
    return more;
  }
};

TEST_F(WindowDos, DelayLastsItsTimeAsleepInTheEventWait) {
  wirekit::test::Child child(PROBE_PATH, env(), "delay");
  const auto w = wirekit::test::wait_for_window(x_.display(), "surface_probe", 20);
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_output(child, "delaying\n", 20)) << child.output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long before = wirekit::test::cpu_ticks(child.pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long used = wirekit::test::cpu_ticks(child.pid()) - before;
  EXPECT_LE(used, sysconf(_SC_CLK_TCK) / 10) << "ticks of CPU in one second of delay";
  ASSERT_TRUE(wait_output(child, "delayed ", 30)) << child.output();
  const std::string out = child.output();
  EXPECT_GE(std::atol(out.c_str() + out.find("delayed ") + 8), 3000) << out;
  wirekit::test::ask_to_close(x_.display(), *w);
  EXPECT_EQ(child.finish().status, 0);
}

TEST_F(WindowDos, ButtonsOfTheWindowReadBackThroughFunctions3To6) {
  wirekit::test::Child child(PROBE_PATH, env(), "buttons");
  const auto w = wirekit::test::wait_for_window(x_.display(), "surface_probe", 20);
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_output(child, "mouse 65535\n", 20)) << child.output();
  // Over screen pixel (200, 300): window pixel (400, 600) at scale 2, plus one to be inside.
  const int wx = 2 * 200 + 1, wy = 2 * 300 + 1;
  XWarpPointer(x_.display(), None, *w, 0, 0, 0, 0, wx, wy);
  XFlush(x_.display());
  ASSERT_TRUE(wait_output(child, "buttons 0 at 200 300\n", 20)) << child.output();
  struct Step {
    unsigned button;  // X's numbers: 1 left, 2 middle, 3 right
    bool press;
    const char* line;
  };
  const Step steps[] = {
      {1, true, "buttons 1 at 200 300, pressed 1 at 200 300\n"},
      {3, true, "buttons 3 at 200 300\n"},
      {1, false, "buttons 2 at 200 300, released 1 at 200 300\n"},
      {3, false, "buttons 0 at 200 300\n"},
      {2, true, "buttons 4 at 200 300\n"},
  };
  for (const Step& s : steps) {
    wirekit::test::send_button(x_.display(), *w, s.button, s.press, wx, wy);
    EXPECT_TRUE(wait_output(child, s.line, 20)) << s.line << "in:\n" << child.output();
  }
  wirekit::test::ask_to_close(x_.display(), *w);
  EXPECT_EQ(child.finish().status, 0);
}

// SDL's disk audio driver writes what the program plays to a file, samples as they came.
TEST_F(WindowDos, SoundIsASquareWaveThroughTheAudioDevice) {
  const auto dir = wirekit::test::fresh_dir("sound");
  const auto file = dir / "audio.raw";
  const auto r = wirekit::test::run(
      PROBE_PATH, env({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()},
           {"WIREKIT_KEYS", "x"}}), "",
      "sound");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = wirekit::test::read_text(file);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  // 440 Hz at 44100 samples a second: half periods of 50 or 51 samples, then silence.
  std::size_t i = 0, tone = 0;
  std::vector<std::size_t> half_periods;
  while (i < samples.size() && samples[i] == 0) ++i;
  while (i < samples.size() && samples[i] != 0) {
    std::size_t j = i;
    while (j < samples.size() && samples[j] == samples[i]) ++j;
    half_periods.push_back(j - i);
    tone += j - i;
    i = j;
  }
  ASSERT_GT(half_periods.size(), 4u) << bytes.size() << " bytes of audio";
  for (std::size_t k = 1; k + 1 < half_periods.size(); ++k)
    EXPECT_TRUE(half_periods[k] == 50 || half_periods[k] == 51) << "half period " << k << ": "
                                                                << half_periods[k];
  EXPECT_GE(tone, 44100u / 2) << "samples of tone in a delay of one second";
  EXPECT_LT(i, samples.size()) << "no silence after nosound";
  for (; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << "sample " << i << " after nosound";
}

TEST_F(WindowDos, WithoutAnAudioDeviceSoundIsSilentAndNothingFails) {
  for (const char* driver : {"no-such-driver", "dummy"}) {
    const auto r = wirekit::test::run(PROBE_PATH, env({{"SDL_AUDIODRIVER", driver}, {"WIREKIT_KEYS", "x"}}), "", "sound");
    EXPECT_EQ(r.status, 0) << driver << ": " << r.err;
    EXPECT_EQ(r.out, "key 120\n") << driver;
  }
}

}  // namespace
