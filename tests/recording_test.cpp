// Recorded runs as GIF files: read back, every frame is the picture that was shown, for as long
// as it was shown; unchanged frames lengthen the one before, only the changed rectangle is
// stored, palette changes come through, and the file on disk is whole at every moment. Then
// WIREKIT_RECORD on the programs: headless recordings against the snapshots of the same run,
// the same on every run and timed by the emulated clock (a window's: recording_window_test).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <signal.h>

#include <chrono>
#include <thread>

#include "surface/snapshot/recording.h"
#include "tests/support/gif.h"
#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

namespace fs = std::filesystem;
using wirekit::surface::GifRecording;
using wirekit::surface::Image;
using wirekit::test::Animation;

Image filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
  return image;
}

void set(Image& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  image.rgb[at] = r;
  image.rgb[at + 1] = g;
  image.rgb[at + 2] = b;
}

Animation read_back(const fs::path& path) {
  Animation a;
  std::string error;
  EXPECT_TRUE(wirekit::test::read_gif(path, &a, &error)) << error;
  return a;
}

fs::path fresh(const std::string& name) {
  const fs::path dir = wirekit::test::fresh_dir("recording_" + name);
  return dir / (name + ".gif");
}

TEST(Recording, FramesComeBackAsShownWithTheirTimes) {
  const fs::path path = fresh("frames");
  Image a = filled(64, 48, 0, 0, 0);
  Image b = a;
  set(b, 10, 20, 255, 0, 0);
  set(b, 30, 5, 0, 170, 0);
  Image c = b;
  set(c, 63, 47, 85, 85, 255);
  {
    GifRecording rec(path);
    rec.add(a, 0);
    rec.add(b, 250);
    rec.add(b, 400);  // the same picture again: b simply lasts longer
    rec.add(c, 1000);
    rec.finish(1500);
    EXPECT_FALSE(rec.failed());
  }
  const Animation anim = read_back(path);
  ASSERT_EQ(anim.frames.size(), 3u);
  EXPECT_EQ(anim.width, 64);
  EXPECT_EQ(anim.frames[0].rgb, a.rgb);
  EXPECT_EQ(anim.frames[1].rgb, b.rgb);
  EXPECT_EQ(anim.frames[2].rgb, c.rgb);
  EXPECT_EQ(anim.delays_cs, (std::vector<int>{25, 75, 50}));
}

TEST(Recording, OnlyTheChangedRectangleIsStored) {
  const fs::path small = fresh("small_change"), big = fresh("big_change");
  const Image base = filled(640, 480, 0, 0, 170);
  Image dot = base, sweep = base;
  set(dot, 320, 240, 255, 255, 85);
  for (int x = 0; x < 640; ++x) set(sweep, x, x * 479 / 639, 255, 255, 85);
  for (const auto& [path, second] : {std::pair{small, dot}, std::pair{big, sweep}}) {
    GifRecording rec(path);
    rec.add(base, 0);
    rec.add(second, 100);
    rec.finish(200);
  }
  EXPECT_LT(fs::file_size(small) + 200, fs::file_size(big));
  EXPECT_EQ(read_back(small).frames.back().rgb, dot.rgb);
  EXPECT_EQ(read_back(big).frames.back().rgb, sweep.rgb);
}

TEST(Recording, ColoursOutsideTheFirstFramesTableComeWithTheirOwn) {
  const fs::path path = fresh("palette");
  GifRecording rec(path);
  rec.add(filled(16, 16, 0, 0, 0), 0);
  rec.add(filled(16, 16, 16, 0, 0), 100);  // a register changed: every pixel takes a new colour
  rec.add(filled(16, 16, 32, 0, 0), 200);
  rec.finish(300);
  const Animation anim = read_back(path);
  ASSERT_EQ(anim.frames.size(), 3u);
  EXPECT_EQ(anim.frames[1].rgb, filled(16, 16, 16, 0, 0).rgb);
  EXPECT_EQ(anim.frames[2].rgb, filled(16, 16, 32, 0, 0).rgb);
  EXPECT_EQ(anim.local_tables, 2);
}

TEST(Recording, VeryShortFramesGiveWayAndTimeIsNotLost) {
  const fs::path path = fresh("short");
  GifRecording rec(path);
  Image image = filled(8, 8, 0, 0, 0);
  // A change every 5 ms for a second: frames last at least 20 ms, and the total stays a second.
  for (int t = 0; t < 1000; t += 5) {
    set(image, (t / 5) % 8, (t / 40) % 8, static_cast<std::uint8_t>(t % 251), 0, 0);
    rec.add(image, t);
  }
  rec.finish(1000);
  const Animation anim = read_back(path);
  int total = 0;
  for (const int d : anim.delays_cs) {
    EXPECT_GE(d, 2);
    total += d;
  }
  EXPECT_NEAR(total, 100, 1);
  EXPECT_EQ(anim.frames.back().rgb, image.rgb);
}

TEST(Recording, AFrameLongerThanAGifDelayHoldsGoesOn) {
  const fs::path path = fresh("long");
  GifRecording rec(path);
  rec.add(filled(4, 4, 0, 0, 0), 0);
  rec.finish(1000 * 1000);  // 1000 s, past GIF's 655.35 s per frame
  const Animation anim = read_back(path);
  int total = 0;
  for (const int d : anim.delays_cs) total += d;
  EXPECT_EQ(total, 100000);
}

TEST(Recording, TheFileIsWholeBeforeTheEndAndAFailureIsOneLine) {
  const fs::path path = fresh("partial");
  {
    GifRecording rec(path);
    Image image = filled(8, 8, 0, 0, 0);
    rec.add(image, 0);
    set(image, 1, 1, 255, 255, 255);
    rec.add(image, 1500);  // past the interval: a whole file is put in place
    // Never finished, as when the run is killed: what is there plays.
  }
  const Animation anim = read_back(path);
  ASSERT_GE(anim.frames.size(), 1u);
  EXPECT_EQ(anim.frames[0].rgb, filled(8, 8, 0, 0, 0).rgb);
  for (const auto& e : fs::directory_iterator(path.parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  testing::internal::CaptureStderr();
  GifRecording bad("/nonexistent-folder/run.gif");
  bad.add(filled(8, 8, 0, 0, 0), 0);
  bad.add(filled(8, 8, 9, 9, 9), 2000);
  bad.finish(3000);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(bad.failed());
  EXPECT_EQ(said, "wirekit: cannot write the recording '/nonexistent-folder/run.gif': cannot write "
                  ".run.gif." + std::to_string(getpid()) + ".tmp\n");
}

// ---- WIREKIT_RECORD on the programs

int total_cs(const Animation& anim) {
  int total = 0;
  for (const int d : anim.delays_cs) total += d;
  return total;
}

std::vector<std::uint8_t> pixels_of(const fs::path& png) {
  wirekit::surface::Image image;
  std::string error;
  EXPECT_TRUE(wirekit::surface::read_png(png, &image, &error)) << error;
  return image.rgb;
}

TEST(RecordedRun, HeadlessClipdemoShowsEachSnapshotInOrderAndIsTheSameEveryRun) {
  const fs::path dir = wirekit::test::fresh_dir("recorded_clipdemo");
  const std::map<std::string, std::string> env = {{"WIREKIT_SURFACE", "headless"},
                                                  {"WIREKIT_KEYS", "2"},
                                                  {"WIREKIT_SNAPSHOT", (dir / "snaps").string()},
                                                  {"WIREKIT_RECORD", (dir / "a.gif").string()}};
  ASSERT_EQ(wirekit::test::run(CLIPDEMO_PATH, env).status, 0);
  auto again = env;
  again["WIREKIT_RECORD"] = (dir / "b.gif").string();
  again["WIREKIT_SNAPSHOT"] = "";
  ASSERT_EQ(wirekit::test::run(CLIPDEMO_PATH, again).status, 0);
  EXPECT_EQ(wirekit::test::read_text(dir / "a.gif"), wirekit::test::read_text(dir / "b.gif"));

  const Animation anim = read_back(dir / "a.gif");
  ASSERT_GT(anim.frames.size(), 20u);  // the walk is seen as it goes, not only at its ends
  // Each snapshot (the outline before each clearing, then the cleared screen at closegraph) is
  // a frame of the recording, in the same order, and the last frame is the last snapshot.
  std::size_t at = 0;
  for (const char* name : {"frame-0001.png", "frame-0002.png", "frame-0003.png"}) {
    const auto want = pixels_of(dir / "snaps" / name);
    while (at < anim.frames.size() && anim.frames[at].rgb != want) ++at;
    EXPECT_LT(at, anim.frames.size()) << name << " is not in the recording after the one before";
  }
  EXPECT_EQ(anim.frames.back().rgb, pixels_of(dir / "snaps" / "frame-0003.png"));
  // Two cycles at the era's pace take seconds on the emulated clock, not the milliseconds the
  // headless run took.
  EXPECT_GT(total_cs(anim), 200);
}

TEST(RecordedRun, PalrampsRampIsInTheFile) {
  const fs::path dir = wirekit::test::fresh_dir("recorded_palramp");
  ASSERT_EQ(wirekit::test::run(PALRAMP_PATH, {{"WIREKIT_SURFACE", "headless"},
                                              {"WIREKIT_SNAPSHOT", (dir / "snaps").string()},
                                              {"WIREKIT_RECORD", (dir / "run.gif").string()}})
                .status,
            0);
  const Animation anim = read_back(dir / "run.gif");
  ASSERT_FALSE(anim.frames.empty());
  // The ramp's bars, in the colours the palette gives them, as the snapshot shows them.
  EXPECT_EQ(anim.frames.back().rgb, pixels_of(dir / "snaps" / "frame-0001.png"));
}

TEST(RecordedRun, HeadlessTimeIsTheEmulatedPaceOfTheRun) {
  const fs::path dir = wirekit::test::fresh_dir("recorded_steps");
  const auto r = wirekit::test::run(PROBE_PATH, {{"WIREKIT_SURFACE", "headless"},
                                                 {"WIREKIT_KEYS", "0"},
                                                 {"WIREKIT_RECORD", (dir / "run.gif").string()}},
                                    "", "steps");
  ASSERT_EQ(r.status, 0) << r.err;
  const Animation anim = read_back(dir / "run.gif");
  // Eight delays of 250 ms, and the few pixels drawn between them.
  EXPECT_NEAR(total_cs(anim), 200, 2);
  EXPECT_EQ(anim.frames.size(), 9u);  // the frame, then each square as it came
}

TEST(RecordedRun, AKilledRunLeavesAPlayableFile) {
  const fs::path dir = wirekit::test::fresh_dir("recorded_killed");
  wirekit::test::Child child(CLIPDEMO_PATH, {{"WIREKIT_SURFACE", "headless"},
                                             {"WIREKIT_KEYS", "100000"},
                                             {"WIREKIT_RECORD", (dir / "run.gif").string()}});
  const fs::path file = dir / "run.gif";
  ASSERT_TRUE(wirekit::test::wait_until(20, [&] { return fs::exists(file); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(child.pid(), SIGKILL);
  child.finish();
  const Animation anim = read_back(file);
  EXPECT_FALSE(anim.frames.empty());
}

}  // namespace
