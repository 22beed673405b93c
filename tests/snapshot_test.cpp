// Snapshot files: a frame is whole or absent however the run ends, a run's folder holds that
// run's frames alone, failures say why, and a program that ends with graphics open leaves its
// last screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "surface/snapshot/snapshot.h"
#include "tests/support/image.h"
#include "tests/support/run.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What the probe draws: a white frame around the screen and a red dot in the middle.
wirekit::test::Image probe_picture() {
  auto image = wirekit::test::blank_screen();
  for (int x = 0; x < 640; ++x) {
    wirekit::test::set_pixel(image, x, 0, 255, 255, 255);
    wirekit::test::set_pixel(image, x, 479, 255, 255, 255);
  }
  for (int y = 0; y < 480; ++y) {
    wirekit::test::set_pixel(image, 0, y, 255, 255, 255);
    wirekit::test::set_pixel(image, 639, y, 255, 255, 255);
  }
  wirekit::test::set_pixel(image, 320, 240, 170, 0, 0);
  return image;
}

TEST(SnapshotNames, OnlyTheWritersOwnPatternsAreFrames) {
  struct Case {
    const char* name;
    bool frame, partial;
  };
  const Case cases[] = {
      {"frame-0001.png", true, false},        {"frame-12345.png", true, false},
      {"frame-001.png", false, false},        {"frame-00a1.png", false, false},
      {"frame-0001.png.bak", false, false},   {"myframe-0001.png", false, false},
      {"Frame-0001.png", false, false},       {"frame-0001.PNG", false, false},
      {"frame-.png", false, false},           {".frame-0001.png.77.tmp", false, true},
      {".frame-0001.png.tmp", false, false},  {"frame-0001.png.77.tmp", false, false},
      {".frame-01.png.77.tmp", false, false}, {".notes.png.77.tmp", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wirekit::surface::is_frame_name(c.name), c.frame) << c.name;
    EXPECT_EQ(wirekit::surface::is_partial_frame_name(c.name), c.partial) << c.name;
  }
}

// Runs that write frames without pause are ended at random moments, by each way a run is
// ended from outside; every frame left under its final name must read back whole.
TEST(Snapshots, AKilledRunLeavesOnlyWholeFrames) {
  const auto dir = wirekit::test::fresh_dir("killed");
  std::mt19937 random(12345);
  int frames_seen = 0;
  for (int run = 0; run < 24; ++run) {
    const int sig = std::array{SIGKILL, SIGTERM, SIGINT}[static_cast<std::size_t>(run % 3)];
    wirekit::test::Child child(PROBE_PATH, {{"WIREKIT_SURFACE", "headless"},
                                            {"WIREKIT_SNAPSHOT", dir.string()}},
                               "frames");
    // Once this run has begun writing (an earlier run's frames are gone before its first).
    ASSERT_TRUE(wirekit::test::wait_until(30, [&] { return fs::exists(dir / "frame-0002.png"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 80));
    kill(child.pid(), sig);
    child.finish();
    for (const auto& name : names_in(dir)) {
      if (!wirekit::surface::is_frame_name(name)) continue;
      ++frames_seen;
      wirekit::surface::Image image;
      std::string error;
      EXPECT_TRUE(wirekit::surface::read_png(dir / name, &image, &error))
          << name << " after signal " << sig << ": " << error;
      EXPECT_EQ(image.width, 640) << name;
    }
  }
  EXPECT_GT(frames_seen, 24);
}

TEST(Snapshots, ASecondRunRemovesTheFirstRunsFramesAndNothingElse) {
  const auto dir = wirekit::test::fresh_dir("second");
  const std::vector<std::string> earlier = {"frame-0001.png", "frame-0002.png", "frame-0003.png",
                                            "frame-12345.png", ".frame-0004.png.99.tmp"};
  const std::vector<std::string> foreign = {"frame-1.png", "frame-0001.png.bak", "myframe-0002.png",
                                            "frame-00a1.png", "notes.txt", ".frame-0001.png.tmp"};
  for (const auto& name : earlier) std::ofstream(dir / name) << "old";
  for (const auto& name : foreign) std::ofstream(dir / name) << "keep";
  fs::create_directory(dir / "frame-0009.png");  // a folder of that name is not a frame
  const auto r = wirekit::test::run(
      PROBE_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_SNAPSHOT", dir.string()}}, "x");
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> expected(foreign.begin(), foreign.end());
  expected.insert({"frame-0001.png", "frame-0009.png"});
  EXPECT_EQ(names_in(dir), expected);
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"),
                                        probe_picture(), "snapshot-second-run"));
  for (const auto& name : foreign) EXPECT_EQ(wirekit::test::read_text(dir / name), "keep");
}

// Two runs on one folder: the second finds it locked, says so in one line and goes on without
// snapshots, leaving the first run's frames alone; once the first has ended (killed, here) the
// folder is free again.
TEST(Snapshots, ASecondRunAtTheSameTimeLeavesTheFolderToTheFirst) {
  const auto dir = wirekit::test::fresh_dir("shared");
  const std::map<std::string, std::string> env = {{"WIREKIT_SURFACE", "headless"},
                                                  {"WIREKIT_SNAPSHOT", dir.string()}};
  {
    wirekit::test::Child first(PROBE_PATH, env, "frames");
    ASSERT_TRUE(wirekit::test::wait_until(30, [&] { return fs::exists(dir / "frame-0002.png"); }));
    const auto second = wirekit::test::run(PROBE_PATH, env, "x");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "wirekit: snapshot folder " + dir.string() +
                              " is in use by another run; this run takes no snapshots\n");
    EXPECT_TRUE(fs::exists(dir / "frame-0001.png")) << "the second run removed the first's frames";
    const auto before = names_in(dir).size();
    ASSERT_TRUE(wirekit::test::wait_until(30, [&] { return names_in(dir).size() > before + 1; }))
        << "the first run stopped writing";
    kill(first.pid(), SIGKILL);
    first.finish();
  }
  const auto third = wirekit::test::run(PROBE_PATH, env, "x");
  EXPECT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.err, "");
  // The killed run's lock file was taken over, and removed with the lock.
  EXPECT_EQ(names_in(dir), std::set<std::string>{"frame-0001.png"});
  EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"),
                                        probe_picture(), "snapshot-after-shared"));
}

// The probe drops root's rights for these, so that the permissions hold for root too.
TEST(Snapshots, AFolderThatCannotBeWrittenSaysPermissionDenied) {
  struct Case {
    const char* what;
    const char* folder;  // inside the read-only directory
  };
  const Case cases[] = {{"parent unwritable", "shots"}, {"folder unwritable", ""}};
  for (const Case& c : cases) {
    const auto locked = wirekit::test::fresh_dir("locked");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const auto folder = c.folder[0] == '\0' ? locked : locked / c.folder;
    const auto r = wirekit::test::run(
        PROBE_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_SNAPSHOT", folder.string()}}, "x",
        "unprivileged");
    EXPECT_EQ(r.status, 0) << c.what;  // drawing goes on
    EXPECT_NE(r.err.find("cannot write snapshot"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_TRUE(names_in(locked).empty() || c.folder[0] != '\0') << c.what;
    fs::permissions(locked, fs::perms::owner_all);
  }
}

// A folder name from outside is shown escaped and cut short: it can neither flood standard
// error nor drive the terminal.
TEST(Snapshots, FolderNamesInMessagesAreShownSafely) {
  struct Case {
    std::string folder;
    std::string said;  // the whole of standard error
  };
  const std::string long_name = "/proc/" + std::string(100000, 'x');
  const Case cases[] = {
      {"/proc/wirekit-\x1b]0;title\x07",
       "wirekit: cannot write snapshot /proc/wirekit-\\x1b]0;title\\x07/frame-0001.png: "
       "No such file or directory\n"},
      {long_name, "wirekit: cannot write snapshot " + long_name.substr(0, 200) +
                      "...: File name too long\n"},
  };
  for (const Case& c : cases) {
    const auto r = wirekit::test::run(
        PROBE_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_SNAPSHOT", c.folder}}, "x");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.said);
  }
}

// Programs that end without closegraph: the screen they showed last is the last frame, once.
TEST(Snapshots, AProgramThatEndsWithGraphicsOpenLeavesItsLastScreen) {
  struct Case {
    const char* how;
    int status;
  };
  const Case cases[] = {{"return", 0}, {"exit", 0}, {"assert", 3}, {"key", 0}};
  for (const Case& c : cases) {
    const auto dir = wirekit::test::fresh_dir(std::string("last-") + c.how);
    const auto r = wirekit::test::run(
        PROBE_PATH, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_SNAPSHOT", dir.string()}}, "x",
        c.how);
    EXPECT_EQ(r.status, c.status) << c.how;
    EXPECT_EQ(names_in(dir), std::set<std::string>{"frame-0001.png"}) << c.how;
    EXPECT_TRUE(wirekit::test::same_image(wirekit::test::load(dir / "frame-0001.png"),
                                          probe_picture(), std::string("snapshot-last-") + c.how));
  }
}

}  // namespace
