// wkview: its command line, its keys and limits, loading errors as the user sees them, every
// sample file, the fit at start, and golden snapshots of the cube.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "surface/devices/keys.h"
#include "tests/support/golden.h"
#include "tests/support/image.h"
#include "tests/support/run.h"
#include "viewer/options.h"
#include "viewer/overlay.h"
#include "viewer/view.h"

namespace {

namespace fs = std::filesystem;
namespace key = wirekit::surface::keycode;
using wkview::Action;
using wkview::Command;

const fs::path data_dir = WKVIEW_DATA_DIR;

wirekit::test::RunResult wkview_run(const std::vector<std::string>& args,
                                    std::map<std::string, std::string> env = {}) {
  env.emplace("WIREKIT_SURFACE", "headless");
  env.emplace("WIREKIT_SNAPSHOT", "");
  return wirekit::test::run(WKVIEW_PATH, env, {}, args);
}

// --- The command line -----------------------------------------------------------------------

struct ArgsCase {
  std::vector<const char*> args;
  Command command;
  const char* error_part;  // for usage errors
  wkview::Format format = wkview::Format::scene;
  int vertices = 0;
};

TEST(WkviewOptions, TableOfCommandLines) {
  const ArgsCase cases[] = {
      {{"a.scene"}, Command::view, ""},
      {{"--graph", "g", "--vertices", "12"}, Command::view, "", wkview::Format::graph, 12},
      {{"--vertices=7", "--graph=g"}, Command::view, "", wkview::Format::graph, 7},
      {{"--lenient", "--list", "a.scene"}, Command::view, ""},
      {{"--", "-odd.scene"}, Command::view, ""},
      {{"--help"}, Command::help, ""},
      {{"x", "--version"}, Command::version, ""},
      {{}, Command::usage_error, "no file given"},
      {{"--frob", "a.scene"}, Command::usage_error, "unknown option '--frob'"},
      {{"a.scene", "b.scene"}, Command::usage_error, "more than one file"},
      {{"--graph", "g"}, Command::usage_error, "needs --vertices"},
      {{"--graph"}, Command::usage_error, "--graph needs a file name"},
      {{"--graph", "--vertices", "3"}, Command::usage_error, "--graph needs a file name"},
      {{"--graph", "g", "--vertices"}, Command::usage_error, "--vertices needs a number"},
      {{"--graph", "g", "--vertices", "0"}, Command::usage_error, "from 1 to 32767, not '0'"},
      {{"--graph", "g", "--vertices", "32768"}, Command::usage_error, "not '32768'"},
      {{"--graph", "g", "--vertices", "12x"}, Command::usage_error, "not '12x'"},
      {{"a.scene", "--vertices", "3"}, Command::usage_error, "--vertices goes with --graph"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    const auto p = wkview::parse_arguments(c.args);
    EXPECT_EQ(p.command, c.command) << shown;
    if (c.command == Command::usage_error) {
      EXPECT_NE(p.error.find(c.error_part), std::string::npos) << shown << ": " << p.error;
    } else if (c.command == Command::view) {
      EXPECT_EQ(p.options.format, c.format) << shown;
      EXPECT_EQ(p.options.vertices, c.vertices) << shown;
    }
  }
  const char* lenient[] = {"--lenient", "--list", "f"};
  const auto p = wkview::parse_arguments(lenient);
  EXPECT_TRUE(p.options.lenient);
  EXPECT_TRUE(p.options.list);
  EXPECT_EQ(p.options.file, "f");
}

// --- Keys and limits ------------------------------------------------------------------------

TEST(WkviewKeys, TableOfKeys) {
  using wkview::extended_key;
  const std::pair<int, Action> cases[] = {
      {extended_key(key::up), Action::tilt_up},      {extended_key(key::down), Action::tilt_down},
      {extended_key(key::left), Action::turn_left},  {extended_key(key::right), Action::turn_right},
      {extended_key(key::page_up), Action::roll_left}, {extended_key(key::page_down), Action::roll_right},
      {'+', Action::zoom_in},  {'=', Action::zoom_in}, {'-', Action::zoom_out},
      {'w', Action::move_up},  {'a', Action::move_left}, {'s', Action::move_down},
      {'d', Action::move_right}, {'p', Action::toggle_perspective}, {'c', Action::toggle_clip},
      {'[', Action::shrink_clip}, {']', Action::grow_clip}, {'r', Action::reset},
      {'h', Action::help}, {key::esc, Action::quit}, {'q', Action::quit},
      {'H', Action::help}, {'x', Action::none}, {key::up, Action::help},  // 72 alone is 'H'
      {extended_key(key::f1), Action::none},
  };
  for (const auto& [k, a] : cases) EXPECT_EQ(wkview::action_for_key(k), a) << "key " << k;
}

TEST(WkviewKeys, EachChangeAndItsLimit) {
  wkview::View v = wkview::start_view();
  EXPECT_EQ(wkview::degrees(v.angle_x), 20);
  EXPECT_EQ(wkview::degrees(v.angle_y), 30);
  // Turning wraps: 72 steps of 5 degrees come back to the start.
  for (int i = 0; i < 72; ++i) ASSERT_TRUE(wkview::apply(Action::turn_right, v));
  EXPECT_EQ(wkview::degrees(v.angle_y), 30);
  EXPECT_LE(std::fabs(v.angle_y), std::numbers::pi_v<float>);
  for (int i = 0; i < 30; ++i) wkview::apply(Action::roll_left, v);
  EXPECT_EQ(wkview::degrees(v.angle_z), -150);
  for (int i = 0; i < 10; ++i) wkview::apply(Action::roll_left, v);
  EXPECT_EQ(wkview::degrees(v.angle_z), 160);  // -200 shown as 160

  // Zoom stops at its limits and then reports no change, so nothing is redrawn.
  int steps = 0;
  while (wkview::apply(Action::zoom_in, v)) ++steps;
  EXPECT_GT(steps, 5);
  EXPECT_FLOAT_EQ(v.zoom, 12);
  while (wkview::apply(Action::zoom_out, v)) {
  }
  EXPECT_FLOAT_EQ(v.zoom, 1.0f / 64);

  // The clip rectangle shrinks about its centre to 16 pixels and grows to the screen.
  while (wkview::apply(Action::shrink_clip, v)) {
  }
  EXPECT_EQ(v.clip_rect.right - v.clip_rect.left, 16 + 1);
  EXPECT_EQ(v.clip_rect.bottom - v.clip_rect.top, 16 + 1);
  while (wkview::apply(Action::grow_clip, v)) {
  }
  EXPECT_EQ(v.clip_rect.left, 0);
  EXPECT_EQ(v.clip_rect.top, 0);
  EXPECT_EQ(v.clip_rect.right, 639);
  EXPECT_EQ(v.clip_rect.bottom, 479);

  wkview::apply(Action::move_left, v);
  wkview::apply(Action::move_down, v);
  EXPECT_EQ(v.move_x, -16);
  EXPECT_EQ(v.move_y, 16);
  wkview::apply(Action::toggle_perspective, v);
  wkview::apply(Action::help, v);
  EXPECT_FALSE(v.perspective);
  // Reset brings back the start view but keeps the help showing.
  ASSERT_TRUE(wkview::apply(Action::reset, v));
  EXPECT_TRUE(v.help);
  EXPECT_TRUE(v.perspective);
  EXPECT_EQ(v.move_x, 0);
  EXPECT_EQ(v.zoom, 1);
  EXPECT_EQ(v.clip_rect.left, wkview::start_view().clip_rect.left);
  EXPECT_FALSE(wkview::apply(Action::quit, v));
  EXPECT_FALSE(wkview::apply(Action::none, v));
}

TEST(WkviewKeys, MouseDragsTurnMoveAndZoom) {
  wkview::View v = wkview::start_view();
  const wkview::View start = v;
  EXPECT_FALSE(wkview::drag(v, 10, 10, 0));  // no button: a plain move
  EXPECT_FALSE(wkview::drag(v, 0, 0, wkview::left_button));
  ASSERT_TRUE(wkview::drag(v, 90, 0, wkview::left_button));
  EXPECT_EQ(wkview::degrees(v.angle_y), 30 + 45);  // half a degree a pixel
  EXPECT_EQ(v.angle_x, start.angle_x);
  ASSERT_TRUE(wkview::drag(v, 0, 40, wkview::left_button));
  EXPECT_EQ(wkview::degrees(v.angle_x), 20 - 20);  // dragging down tilts the top away
  EXPECT_EQ(v.move_x, 0);
  ASSERT_TRUE(wkview::drag(v, 7, -3, wkview::right_button));
  EXPECT_EQ(v.move_x, 7);
  EXPECT_EQ(v.move_y, -3);
  EXPECT_EQ(v.zoom, 1);
  ASSERT_TRUE(wkview::drag(v, 0, -32, wkview::middle_button));
  EXPECT_FLOAT_EQ(v.zoom, 1.25f);
  ASSERT_TRUE(wkview::drag(v, 0, 64, wkview::middle_button));
  EXPECT_NEAR(v.zoom, 1.25f / 1.5625f, 1e-6);
  // Two buttons at once do both; the move stops at its limit.
  ASSERT_TRUE(wkview::drag(v, 9000, 0, wkview::left_button | wkview::right_button));
  EXPECT_EQ(v.move_x, 4000);
  EXPECT_FALSE(wkview::drag(v, 10, 0, wkview::right_button));
}

// Two lines: what is shown, its name giving way to the counts; and how, every field of it,
// the clipping state included, in the status line's 79 columns whatever the angles and zoom.
TEST(WkviewKeys, StatusLinesShowFileAndCountsThenEveryFieldOfTheView) {
  wkview::View v = wkview::start_view();
  wkview::apply(Action::roll_right, v);
  wkview::apply(Action::toggle_clip, v);
  const std::string view = "x 20  y 30  z 5  zoom 1.00  perspective  clip on";
  struct Case {
    std::string name;
    std::size_t columns;
    std::string file;
  };
  const Case cases[] = {
      {"house.scene", 79, "house.scene  14 polygons  58 vertices"},
      {"a-name-of-fifty-characters-for-a-scene-file.scene", 79,
       "a-name-of-fifty-characters-for-a-scene-file.scene  14 polygons  58 vertices"},
      {"a-name-of-sixty-characters-for-a-scene-file-in-a-folder.scene", 60,
       "a-name-of-sixty-characters-for-...  14 polygons  58 vertices"},
      {"a-long-name.scene", 30, "a-long-n...  14 polygons  58 vertices"},  // then both cut
  };
  for (const auto& c : cases) {
    const wkview::Status s = wkview::status_lines(c.name, "polygons", 14, 58, v, c.columns);
    EXPECT_EQ(s.file, c.file.substr(0, c.columns)) << c.name << " in " << c.columns;
    EXPECT_EQ(s.view, view.substr(0, c.columns));
  }
  // The widest view line there is fits.
  v.angle_x = v.angle_y = v.angle_z = -3.1f;
  v.perspective = false;
  v.clip = false;
  for (int i = 0; i < 100; ++i) wkview::apply(Action::zoom_in, v);
  const wkview::Status widest = wkview::status_lines("t.graph", "edges", 32767, 32767, v, 79);
  EXPECT_EQ(widest.view, "x -178  y -178  z -178  zoom 12.00  parallel  clip off");
  EXPECT_EQ(widest.file, "t.graph  32767 edges  32767 vertices");
  EXPECT_LE(std::string("x -179  y -179  z -179  zoom 12.00  perspective  clip off").size(),
            wkview::status_columns);
}

// --- Loading errors, as the user sees them ---------------------------------------------------

class WkviewErrors : public ::testing::Test {
 protected:
  fs::path dir = wirekit::test::fresh_dir("wkview-errors");
  std::string file(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
};

const char* const square_graph =
    "0 0 0\n1 0 0\n1 1 0\n0 1 0\n5\n1 0\n2 1\n3 2\n4 3\n1 4\n";

// wkview run with its standard error kept, stopped after `seconds`: the status (-1 when it had
// to be stopped), what it said, and the most memory it held, in kilobytes.
struct Measured {
  int status = -1;
  std::string err;
  long max_rss_kb = 0;
};

Measured measured_run(const std::vector<std::string>& args, double seconds,
                      const fs::path& err_file) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("WIREKIT_SURFACE", "headless", 1);
    unsetenv("WIREKIT_SNAPSHOT");
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(WKVIEW_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(WKVIEW_PATH, argv.data());
    _exit(127);
  }
  Measured m;
  int status = 0;
  rusage usage{};
  const bool ended = wirekit::test::wait_until(seconds, [&] {
    return wait4(pid, &status, WNOHANG, &usage) == pid;
  }, 20);
  if (!ended) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
  } else if (WIFEXITED(status)) {
    m.status = WEXITSTATUS(status);
  }
  m.err = wirekit::test::read_text(err_file);
  m.max_rss_kb = usage.ru_maxrss;
  return m;
}

TEST_F(WkviewErrors, TableOfMessagesAndStatuses) {
  const std::string bad_coord = file("coord.scene", "1\n3\n0 0 0 1\n100 0 abc 1\n50 80 0 1\n200 150\n");
  const std::string square = file("square.graph", square_graph);
  const std::string short_scene = file("short.scene", "2\n3\n0 0 0 1\n1 0 0 1\n0 1 0 1\n5 5\n");
  const std::string offset = file("offset.scene", "1\n3\n0 0 0 1\n1 0 0 1\n0 1 0 1\n2x0 150\n");
  const std::string extra = file("extra.scene", "1\n2\n0 0 0 1\n1 0 0 1\n5 5\n7\n");
  const std::string far_vertex = file("far.graph", "0 0 0\n1 0 0\n2\n1 0\n9 3\n");
  const std::string first_draw = file("first.graph", "0 0 0\n1 0 0\n2\n1 5\n2 3\n");
  const std::string nan_scene = file("nan.scene", "1\n2\n0 nan 0 1\n1 0 0 1\n0 0\n");
  const std::string negative = file("negative.scene", "-3\n");
  const std::string graph_as_scene = file("cube.graph", "\n  -1.000 1.000 -1.000\n");
  // A negative count of points reads no vertex: its coordinates become what follows.
  const std::string negative_points =
      file("points.scene", "2\n2\n0 0 0 1\n1 0 0 1\n5 5\n-3\n0 0 0 1\n1 0 0 1\n0 1 0 1\n5 5\n");
  const std::string scene_as_graph =
      file("tri.scene", "1\n3\n0 0 0 1\n100 0 0 1\n50 80 0 1\n200 150\n");
  const std::string missing = (dir / "missing.scene").string();
  const std::string odd_name = (dir / "\x1b]0;title\x07.scene").string();
  const std::string odd_shown = (dir / "\\x1b]0;title\\x07.scene").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // the whole of standard error's first line
  };
  const Case cases[] = {
      {{missing}, 1, "wkview: " + missing + ": cannot be opened: No such file or directory"},
      {{odd_name}, 1, "wkview: " + odd_shown + ": cannot be opened: No such file or directory"},
      {{dir.string()}, 1, "wkview: " + dir.string() + ": cannot be read: it is a directory"},
      {{bad_coord}, 1, "wkview: " + bad_coord + ":4:7: expected a coordinate (a real number) (found 'abc')"},
      {{short_scene}, 1, "wkview: " + short_scene + ":7:1: expected the number of points of a "
                         "polygon (an integer) (found the end of the file) (--lenient goes on past it)"},
      {{offset}, 1, "wkview: " + offset + ":6:2: expected the polygon's y screen offset (an "
                    "integer) (found 'x0') (--lenient goes on past it)"},
      {{extra}, 1, "wkview: " + extra + ":6:1: data after the last polygon (found '7') "
                   "(--lenient goes on past it)"},
      {{negative}, 1, "wkview: " + negative + ":1:1: the number of polygons is negative (found '-3')"},
      {{graph_as_scene}, 1, "wkview: " + graph_as_scene + ":2:3: the number of polygons is negative "
                            "(found '-1.000'); a graph file is read with --graph FILE --vertices N"},
      {{negative_points}, 1, "wkview: " + negative_points + ":6:1: the number of points of "
                              "polygon 2 is negative (found '-3')"},
      {{"--lenient", negative_points}, 1, "wkview: " + negative_points + ":6:1: the number of "
                                          "points of polygon 2 is negative (found '-3')"},
      {{"--graph", scene_as_graph, "--vertices", "3"}, 1,
       "wkview: " + scene_as_graph + ":5:1: vertex number outside 1 to 3 (found '50'); a scene "
       "file is read without --graph"},
      {{nan_scene}, 1, "wkview: " + nan_scene + ": vertex 1 of polygon 1 has a coordinate that "
                       "is not a finite number"},
      {{"--graph", square, "--vertices", "5"}, 1,
       "wkview: " + square + ": holds 4 vertices, not the 5 that --vertices gives"},
      {{"--graph", square, "--vertices", "3"}, 1,
       "wkview: " + square + ": holds 4 vertices, not the 3 that --vertices gives"},
      {{"--graph", far_vertex, "--vertices", "2"}, 1,
       "wkview: " + far_vertex + ":5:1: vertex number outside 1 to 2 (found '9')"},
      {{"--graph", first_draw, "--vertices", "2"}, 1,
       "wkview: " + first_draw + ":4:3: the first drawing entry must be a move (colour 0) (found '5')"},
      {{"--frob", square}, 2, "wkview: unknown option '--frob'"},
      {{}, 2, "wkview: no file given"},
      {{"--graph", square}, 2, "wkview: a graph file needs --vertices N: the format does not hold the count"},
  };
  for (const Case& c : cases) {
    const auto r = wkview_run(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    // One message and nothing else (a usage error adds the usage); under the sanitizers, a
    // leak on the way out would show here too.
    EXPECT_EQ(r.err, c.message + "\n" + (c.status == 2 ? wkview::usage_text() : ""));
    EXPECT_EQ(r.out, "") << c.message;  // nothing of the readers' chatter, nothing drawn
  }
}

// Culprits far from where the reader stopped, or far into long tokens, are named all the
// same: past white space longer than anything kept, inside or just past a long number.
TEST_F(WkviewErrors, CulpritsFarFromTheReaderAreNamed) {
  const std::string spaces(100000, ' ');
  const std::string digits(100000, '1');
  const std::string zeros(10000, '0');
  const std::string far_back = file("far-back.graph", "0 0 0\n1 0 0\n2\n1 0\n9" + spaces + "3\n");
  const std::string long_count = file("long.scene", "1\n" + digits + "\n");
  const std::string inside = file("inside.scene", zeros + "1.5\n");
  const std::string late = file("late.scene", spaces + "-3\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--graph", far_back, "--vertices", "2"},
       far_back + ":5:1: vertex number outside 1 to 2 (found '9')"},
      {{long_count}, long_count + ":2:1: expected the number of points of a polygon (an integer) "
                     "(found '" + digits.substr(0, 24) + "...') (--lenient goes on past it)"},
      {{inside}, inside + ":1:10002: expected the number of points of a polygon (an integer) "
                 "(found '.5') (--lenient goes on past it)"},
      {{late}, late + ":1:100001: the number of polygons is negative (found '-3')"},
  };
  for (const Case& c : cases) {
    const auto r = wkview_run(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, "wkview: " + c.message + "\n");
  }
}

// Inputs that the viewer once read again and again, or without end, or opened twice: each is
// read once, in bounded memory and time, and gives its one message.
TEST_F(WkviewErrors, HostileInputsAreReadOnceAndBounded) {
  // A count of polygons, then a megabyte of white space: a problem for each of them.
  const std::string spaced = file("spaced.scene", "32767" + std::string(1 << 20, ' '));
  // A sparse gigabyte with its problem at the start.
  const fs::path sparse = dir / "sparse.scene";
  std::ofstream(sparse) << "x";
  fs::resize_file(sparse, 1L << 30);
  const fs::path fifo = dir / "fifo.graph";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {  // writes once the viewer opens the FIFO, then closes it
    int fd = -1;
    wirekit::test::wait_until(30, [&] {
      fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return fd >= 0;
    }, 10);
    if (fd >= 0 && write(fd, "1 2 3\n", 6) == 6) close(fd);
  });
  std::string nuls;  // 24 NUL bytes as a message shows them
  for (int i = 0; i < 24; ++i) nuls += "\\x00";
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the first line of standard error
  };
  const Case cases[] = {
      {{"--graph", "/dev/zero", "--vertices", "1"},
       "wkview: /dev/zero:1:1: expected a coordinate (a real number) (found '" + nuls + "...')"},
      {{"--graph", fifo.string(), "--vertices", "1"},
       "wkview: " + fifo.string() + ":2:1: expected the number of drawing entries (an integer) "
       "(found the end of the file)"},
      {{spaced}, "wkview: " + spaced + ":1:1048582: expected the number of points of a polygon "
                 "(an integer) (found the end of the file) (--lenient goes on past it)"},
      {{sparse.string()}, "wkview: " + sparse.string() + ":1:1: expected the number of polygons "
                          "(an integer from 0 to 32767) (found 'x" + nuls.substr(4) +
                          "...') (--lenient goes on past it)"},
  };
  for (const Case& c : cases) {
    const Measured m = measured_run(c.args, 30, dir / "err");
    EXPECT_EQ(m.status, 1) << c.message << "\n" << m.err;
    EXPECT_EQ(m.err.substr(0, m.err.find('\n')), c.message);
    EXPECT_LT(m.max_rss_kb, 300 * 1024) << c.message;
  }
  writer.join();
  // Under --lenient the first problems are named and the rest counted, in one line.
  const Measured m = measured_run({"--lenient", spaced}, 30, dir / "err");
  EXPECT_EQ(m.status, 0) << m.err;
  EXPECT_EQ(std::count(m.err.begin(), m.err.end(), '\n'), 11) << m.err;
  EXPECT_NE(m.err.find("wkview: warning: 98291 more problems like these\n"), std::string::npos)
      << m.err;
}

// Problems a reader goes on from are warnings under --lenient, and the file is shown.
TEST_F(WkviewErrors, LenientGoesOnWithWarnings) {
  const std::string offset = file("offset.scene", "1\n3\n0 0 0 1\n1 0 0 1\n0 1 0 1\n2x0 150\n");
  const auto r = wkview_run({"--lenient", offset});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "wkview: warning: " + offset + ":6:2: expected the polygon's y screen offset "
                   "(an integer) (found 'x0')\nwkview: warning: " + offset +
                   ":6:2: data after the last polygon (found 'x0')\n");
}

TEST_F(WkviewErrors, ListPrintsTheReadersListing) {
  const std::string tri = file("tri.scene", "1\n3\n0 0 0 1\n100 0 0 1\n50 80 0 1\n200 150\n");
  const auto r = wkview_run({"--list", tri});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "1 polygons in scene \n3 points in polygon \n x screen offset : 200 \n y screen "
            "offset : 150 \n\n point number 1 \n  0.00    0.00    0.00    1.00  \n point "
            "number 2 \n100.00    0.00    0.00    1.00  \n point number 3 \n 50.00   80.00    "
            "0.00    1.00  \n x offset : 200\n y offset : 150\n");
  const auto g = wkview_run({"--list", "--graph", file("sq.graph", square_graph), "--vertices", "4"});
  EXPECT_EQ(g.status, 0) << g.err;
  EXPECT_EQ(g.out, "4 vertices, 4 edges\n");
}

// Output that cannot be written is an error, for the listing and for the help alike: on a
// full device (the buffered part too) and with standard output closed.
TEST_F(WkviewErrors, LostOutputIsAnError) {
  const std::string tri = file("tri.scene", "1\n3\n0 0 0 1\n100 0 0 1\n50 80 0 1\n200 150\n");
  struct Case {
    const char* args;
    const char* redirect;
    const char* why;
  };
  const Case cases[] = {
      {"--list", "> /dev/full", "No space left on device"},
      {"--help", "> /dev/full", "No space left on device"},
      {"--version", "> /dev/full", "No space left on device"},
      {"--list", ">&-", "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    const std::string command = "WIREKIT_SURFACE=headless " WKVIEW_PATH " " + std::string(c.args) +
                                " '" + tri + "' " + c.redirect + " 2> '" + (dir / "err").string() +
                                "'; echo $?";
    std::string status;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[64];
      while (std::fgets(buf, sizeof buf, p) != nullptr) status += buf;
      pclose(p);
    }
    EXPECT_EQ(status, "1\n") << c.args << " " << c.redirect;
    EXPECT_EQ(wirekit::test::read_text(dir / "err"),
              std::string("wkview: cannot write standard output: ") + c.why + "\n")
        << c.args << " " << c.redirect;
  }
}

TEST(WkviewProgram, HelpAndVersion) {
  const auto h = wkview_run({"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.rfind("usage: wkview", 0), 0u) << h.out;
  const auto v = wkview_run({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("wkview 0.", 0), 0u) << v.out;
}

// --- The sample files -----------------------------------------------------------------------

struct Sample {
  std::string name;
  std::vector<std::string> args;
};

std::vector<Sample> samples() {
  std::map<std::string, std::string> counts;
  std::ifstream in(data_dir / "vertices.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string name, n;
    s >> name >> n;
    counts[name] = n;
  }
  std::vector<Sample> out;
  for (const auto& entry : fs::directory_iterator(data_dir)) {
    const fs::path p = entry.path();
    if (p.extension() == ".scene") out.push_back({p.filename().string(), {p.string()}});
    if (p.extension() == ".graph") {
      const auto n = counts.find(p.filename().string());
      EXPECT_NE(n, counts.end()) << p << " has no vertex count in vertices.txt";
      if (n != counts.end())
        out.push_back({p.filename().string(), {"--graph", p.string(), "--vertices", n->second}});
    }
  }
  std::sort(out.begin(), out.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
  return out;
}

TEST(WkviewSamples, EveryOneLoadsWithoutAMessage) {
  const auto all = samples();
  EXPECT_GE(all.size(), 9u);
  for (const Sample& s : all) {
    const auto r = wkview_run(s.args, {{"WIREKIT_KEYS", "esc"}});
    EXPECT_EQ(r.status, 0) << s.name;
    EXPECT_EQ(r.out, "") << s.name;
    EXPECT_EQ(r.err, "") << s.name;
  }
}

// The start view's picture is centred on the screen and reaches 80% of its width or height,
// whatever the perspective makes of the model's box.
TEST(WkviewSamples, StartViewIsFittedToTheScreen) {
  for (const Sample& s : samples()) {
    const auto dir = wirekit::test::fresh_dir("wkview-fit");
    const auto r = wkview_run(s.args, {{"WIREKIT_KEYS", "esc"}, {"WIREKIT_SNAPSHOT", dir.string()}});
    ASSERT_EQ(r.status, 0) << s.name << r.err;
    const auto image = wirekit::test::load(dir / "frame-0001.png");
    ASSERT_EQ(image.width, 640);
    int left = 640, right = -1, top = 480, bottom = -1, lit = 0;
    for (int y = 0; y < wkview::status_top; ++y) {  // the picture, not the status lines
      for (int x = 0; x < image.width; ++x) {
        const auto* px = &image.rgb[(std::size_t(y) * 640 + std::size_t(x)) * 3];
        if (px[0] == 0 && px[1] == 0 && px[2] == 0) continue;
        ++lit;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_GT(lit, 200) << s.name;
    const double reach = std::max((right - left + 1) / 640.0, (bottom - top + 1) / 480.0);
    EXPECT_NEAR(reach, 0.8, 0.01) << s.name << ": " << left << "-" << right << " x " << top
                                  << "-" << bottom;
    EXPECT_NEAR((left + right) / 2.0, 319.5, 1.5) << s.name << ": " << left << "-" << right;
    EXPECT_NEAR((top + bottom) / 2.0, 239.5, 1.5) << s.name << ": " << top << "-" << bottom;
  }
}

// Where a picture's lit pixels lie, above the status line: their bounding box and their mean.
struct Spread {
  int left = 640, top = 480, right = -1, bottom = -1;
  double mean_x = 0, mean_y = 0;
};

Spread spread_of(const wirekit::test::Image& image) {
  Spread s;
  long n = 0;
  for (int y = 0; y < wkview::status_top; ++y) {  // the picture, not the status line
    for (int x = 0; x < image.width; ++x) {
      const auto* px = &image.rgb[(std::size_t(y) * 640 + std::size_t(x)) * 3];
      if (px[0] == 0 && px[1] == 0 && px[2] == 0) continue;
      s.left = std::min(s.left, x);
      s.right = std::max(s.right, x);
      s.top = std::min(s.top, y);
      s.bottom = std::max(s.bottom, y);
      s.mean_x += x;
      s.mean_y += y;
      ++n;
    }
  }
  if (n > 0) {
    s.mean_x /= double(n);
    s.mean_y /= double(n);
  }
  return s;
}

Spread start_picture(const std::vector<std::string>& args, const std::string& keys) {
  const auto dir = wirekit::test::fresh_dir("wkview-spread");
  const auto r = wkview_run(args, {{"WIREKIT_SNAPSHOT", dir.string()}, {"WIREKIT_KEYS", keys}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<fs::path> frames;
  for (const auto& e : fs::directory_iterator(dir)) frames.push_back(e.path());
  std::sort(frames.begin(), frames.end());
  return frames.empty() ? Spread{} : spread_of(wirekit::test::load(frames.back()));
}

// The cube as a scene and as a graph has the same corners: whichever projection draws it, the
// two pictures lie in the same place, the same way up (the graph projection mirrors, the
// polygon one does not).
TEST(WkviewSamples, SceneAndGraphOfTheCubeShowTheSameWayUp) {
  const std::vector<std::string> scene = {(data_dir / "cube.scene").string()};
  const std::vector<std::string> graph = {"--graph", (data_dir / "cube.graph").string(),
                                          "--vertices", "8"};
  for (const std::string keys : {"esc", "p", "right,w,w"}) {
    const Spread a = start_picture(scene, keys), b = start_picture(graph, keys);
    EXPECT_NEAR(a.left, b.left, 2) << "keys '" << keys << "'";
    EXPECT_NEAR(a.right, b.right, 2) << "keys '" << keys << "'";
    EXPECT_NEAR(a.top, b.top, 2) << "keys '" << keys << "'";
    EXPECT_NEAR(a.bottom, b.bottom, 2) << "keys '" << keys << "'";
    EXPECT_NEAR(a.mean_x, b.mean_x, 3) << "keys '" << keys << "'";
    EXPECT_NEAR(a.mean_y, b.mean_y, 3) << "keys '" << keys << "'";
  }
}

// --- Golden snapshots of the cube ------------------------------------------------------------

// The last snapshot of a run: the view shown when it ended.
wirekit::test::Image last_frame(const fs::path& dir) {
  std::vector<fs::path> frames;
  for (const auto& e : fs::directory_iterator(dir)) frames.push_back(e.path());
  std::sort(frames.begin(), frames.end());
  EXPECT_FALSE(frames.empty()) << dir;
  return frames.empty() ? wirekit::test::Image{} : wirekit::test::load(frames.back());
}

// `key,` `times` times, for a WIREKIT_KEYS script.
std::string repeated(const std::string& key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += key + ",";
  return s;
}

struct GoldenCase {
  const char* name;
  std::string keys;  // a WIREKIT_KEYS script
};

// WIREKIT_REGENERATE_GOLDEN=1 writes the pictures instead of comparing (then look at each one).
TEST(WkviewGolden, CubeFromThreeViewsWithClippingOffAndOn) {
  const std::string turned = repeated("right", 7) + repeated("up", 3) + repeated("pgup", 2);
  const GoldenCase cases[] = {
      {"start", "esc"},
      {"start-clipped", "c"},
      {"turned", turned},
      {"turned-clipped", turned + "c,[,["},
      {"parallel", "p,-,d,d,s"},
      {"parallel-clipped", "p,-,d,d,s,c,],],]"},
      {"help", "h"},
  };
  for (const auto& c : cases) {
    const auto dir = wirekit::test::fresh_dir(std::string("wkview-golden-") + c.name);
    const auto r = wkview_run({(data_dir / "cube.scene").string()},
                              {{"WIREKIT_SNAPSHOT", dir.string()}, {"WIREKIT_KEYS", c.keys}});
    ASSERT_EQ(r.status, 0) << c.name << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(wirekit::test::matches_golden(last_frame(dir), std::string("wkview-cube-") + c.name));
  }
}

}  // namespace

namespace {

// A scripted drag with each button in turn: the left turns by half a degree a pixel (60 across
// and 20 down: y 30 -> 60, x 20 -> 10), the right moves the picture by (-40, -40), the middle
// zooms (32 up: 1.25 times). The status line in the picture shows the angles and the zoom.
TEST(WkviewGolden, CubeDraggedWithEachButton) {
  const auto dir = wirekit::test::fresh_dir("wkview-golden-dragged");
  const auto r = wkview_run(
      {(data_dir / "cube.scene").string()},
      {{"WIREKIT_SNAPSHOT", dir.string()},
       {"WIREKIT_KEYS", "40,esc"},
       {"WIREKIT_MOUSE",
        "move 300 200,2,press left,2,move 330 200,2,move 360 220,2,release left,2,"
        "press right,2,move 320 180,2,release right,2,press middle,2,move 320 148,2,release middle"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(wirekit::test::matches_golden(last_frame(dir), "wkview-cube-dragged"));
}

}  // namespace
