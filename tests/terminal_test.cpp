// The terminal backend in a real terminal (tmux): the picture in colour, keys, and the
// terminal's settings given back on every way out.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run.h"

namespace {

std::string shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// One program in its own tmux server, wrapped so that its exit status and the terminal's
// settings before and after are kept in files.
class TmuxRun {
 public:
  // With `settings_when_told`, the settings after the program are taken only once
  // settings_restored_when_told() asks, rather than the moment it ends.
  TmuxRun(const std::string& program, const std::string& env, const std::string& name,
          bool settings_when_told = false)
      : dir_(wirekit::test::fresh_dir("tmux-" + name)),
        socket_("wirekit-" + std::to_string(getpid()) + "-" + name) {
    const std::string d = dir_.string();
    const std::string after = "stty -g > " + d + "/after.tmp; mv " + d + "/after.tmp " + d + "/after; ";
    const std::string status = "echo $rc > " + d + "/status.tmp; mv " + d + "/status.tmp " + d +
                               "/status; ";
    const std::string script = "trap true INT TERM; stty -g > " + d + "/before; env -u DISPLAY "
        "-u WAYLAND_DISPLAY COLORTERM=truecolor WIREKIT_SURFACE=terminal WIREKIT_PROBE_PIDFILE=" + d + "/pid " +
        env + " " + program + "; rc=$?; " +
        (settings_when_told ? status + "for i in $(seq 400); do [ -e " + d + "/go ] && break; "
                                         "sleep 0.05; done; " + after
                            : after + status) +
        "sleep 120";
    std::ofstream(dir_ / "script.sh") << script << "\n";
    shell(tmux() + " new-session -d -x 200 -y 60 'bash " + d + "/script.sh'");
  }
  ~TmuxRun() { shell(tmux() + " kill-server 2>/dev/null"); }

  std::string tmux() const { return "tmux -L " + socket_; }
  // A value of the pane's, in tmux's format (#{cursor_x}, #{alternate_on}).
  std::string pane(const std::string& format) const {
    std::string v = shell(tmux() + " display -p -t 0 '" + format + "'");
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  // The pane as it shows, with wrapped lines joined.
  std::string capture() const { return shell(tmux() + " capture-pane -p -e -J -t 0"); }
  void keys(const std::string& k) const { shell(tmux() + " send-keys -t 0 " + k); }

  // Waits until the capture holds every one of `needles`; false after `seconds`.
  bool wait_for(std::initializer_list<const char*> needles, double seconds) const {
    return wirekit::test::wait_until(seconds, [&] {
      const std::string c = capture();
      return std::all_of(needles.begin(), needles.end(),
                         [&](const char* n) { return c.find(n) != std::string::npos; });
    }, 100);
  }

  // The exit status once the program has ended, or -1 after `seconds`.
  int status(double seconds) const {
    std::string s;
    const bool written = wirekit::test::wait_until(seconds, [&] {
      s = wirekit::test::read_text(dir_ / "status");
      return !s.empty() && s.back() == '\n';  // moved into place whole, once written
    });
    return written ? std::stoi(s) : -1;
  }
  bool settings_restored() const {
    const std::string before = wirekit::test::read_text(dir_ / "before");
    return !before.empty() && before == wirekit::test::read_text(dir_ / "after");
  }
  // The settings taken now, for a run made with `settings_when_told`.
  bool settings_restored_when_told() const {
    std::ofstream(dir_ / "go").close();
    wirekit::test::wait_until(10, [&] { return std::filesystem::exists(dir_ / "after"); });
    return settings_restored();
  }
  // What tmux knows of the pane: whether it shows the alternate screen, and the cursor.
  std::string pane(const char* format) const {
    std::string s = shell(tmux() + " display-message -p -t 0 '" + format + "'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  int pid() const { return std::atoi(wirekit::test::read_text(dir_ / "pid").c_str()); }
  bool ready() const { return std::filesystem::exists(dir_ / "pid.ready"); }
  // Whether the probe has drawn the first half of its frame (modes "frame" and "unheld").
  bool drawn() const { return std::filesystem::exists(dir_ / "pid.drawn"); }

 private:
  std::filesystem::path dir_;
  std::string socket_;
};

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (shell("command -v tmux").empty()) {
      if (std::getenv("CI") != nullptr) FAIL() << "tmux is missing";
      GTEST_SKIP() << "tmux is not installed";
    }
  }
};

// 24-bit colours of the outline as the terminal receives them, foreground or background.
constexpr const char* red = ";2;170;0;0m";
constexpr const char* yellow = ";2;255;255;85m";
constexpr const char* magenta = ";2;170;0;170m";
constexpr const char* cyan = ";2;0;170;170m";

TEST_F(Terminal, ClipdemoOutlineInColourThenAKeyEndsItAndSettingsAreRestored) {
  TmuxRun run(CLIPDEMO_PATH, "WIREKIT_SPEED=400000", "clipdemo");
  EXPECT_TRUE(run.wait_for({red, yellow, magenta, cyan}, 45)) << run.capture();
  run.keys("x");
  EXPECT_EQ(run.status(20), 0);
  EXPECT_TRUE(run.settings_restored());
}

TEST_F(Terminal, CtrlCEndsPalrampAfterGivingTheTerminalBack) {
  TmuxRun run(PALRAMP_PATH, "", "ctrlc");
  EXPECT_TRUE(run.wait_for({";2;0;32;0m", ";2;32;0;0m"}, 20)) << run.capture();
  run.keys("C-c");
  EXPECT_EQ(run.status(10), 130);
  EXPECT_TRUE(run.settings_restored());
}

TEST_F(Terminal, SigtermAndExitWithoutClosegraphRestoreTheTerminal) {
  {
    TmuxRun run(PROBE_PATH, "", "term");
    ASSERT_TRUE(run.wait_for({";2;255;255;255m"}, 20)) << run.capture();
    ASSERT_GT(run.pid(), 0);
    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.status(10), 143);
    EXPECT_TRUE(run.settings_restored());
  }
  {
    TmuxRun run(std::string(PROBE_PATH) + " exit", "", "exit");
    ASSERT_TRUE(run.wait_for({";2;255;255;255m"}, 20)) << run.capture();
    run.keys("q");
    EXPECT_EQ(run.status(10), 0);
    EXPECT_TRUE(run.settings_restored());
  }
}

TEST_F(Terminal, AssertionReportStaysVisibleAndSettingsAreRestored) {
  TmuxRun run(std::string(PROBE_PATH) + " assert", "", "assert");
  ASSERT_TRUE(run.wait_for({";2;255;255;255m"}, 20)) << run.capture();
  run.keys("q");
  EXPECT_EQ(run.status(10), 3);
  EXPECT_TRUE(run.settings_restored());
  EXPECT_TRUE(run.wait_for({"Assertion failed: driver == 0, file surface_probe.cpp"}, 5))
      << run.capture();
}

// However the program ends, with graphics open and standard error written while the picture
// was up, the terminal is given back: the alternate screen left, the cursor shown, the settings
// as before, and what standard error held written out. Most ways are the program's own doing
// (its handlers); _exit, SIGKILL and a killed sanitizer run are its guardian's. The runs go
// side by side, each in its own tmux.
TEST_F(Terminal, EveryWayOfEndingGivesTheTerminalBackWithWhatStandardErrorHeld) {
  struct Case {
    const char* how;     // the probe's end-HOW
    int kill_with;       // a signal sent from outside once it is ready, or 0
    int status;          // as the shell reports it
    int sanitized = -1;  // the status when a sanitizer reports the signal itself
  };
  const Case cases[] = {
      {"return", 0, 0},         {"exit", 0, 0},
      {"abort", 0, 128 + SIGABRT}, {"segv", 0, 128 + SIGSEGV, 1},
      {"pipe", 0, 128 + SIGPIPE}, {"alarm", 0, 128 + SIGALRM},
      {"fpe", 0, 128 + SIGFPE, 1},  {"_exit", 0, 7},
      {"quick_exit", 0, 8},     {"wait", SIGUSR1, 128 + SIGUSR1},
      {"wait", SIGKILL, 128 + SIGKILL},
  };
  std::vector<std::unique_ptr<TmuxRun>> runs;
  for (const Case& c : cases) {
    // "return" and "exit" are the probe's own modes; they write nothing to standard error.
    const std::string how = c.how;
    const std::string argument = how == "return" || how == "exit" ? how : "end-" + how;
    const std::string name = "end-" + how + std::to_string(c.kill_with);
    runs.push_back(std::make_unique<TmuxRun>(std::string(PROBE_PATH) + " " + argument,
                                             "WIREKIT_SPEED=fast", name, true));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ASSERT_TRUE(runs[i]->wait_for({";2;255;255;255m"}, 30)) << cases[i].how << runs[i]->capture();
    runs[i]->keys("x");
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    TmuxRun& run = *runs[i];
    std::string what = c.how;
    if (c.kill_with != 0) what.append(" by signal ").append(std::to_string(c.kill_with));
    if (c.kill_with != 0) {
      ASSERT_TRUE(wirekit::test::wait_until(20, [&] { return run.ready(); })) << what;
      kill(run.pid(), c.kill_with);
    }
    const int status = run.status(20);
    EXPECT_TRUE(status == c.status || (c.sanitized >= 0 && status == c.sanitized))
        << what << ": status " << status;
    // The warning of the bad speed was held from before the picture; the probe's line after.
    const bool own_line = std::string(c.how) != "return" && std::string(c.how) != "exit";
    const std::string held = std::string("held: ") + c.how;
    EXPECT_TRUE(run.wait_for({"wirekit: WIREKIT_SPEED='fast' is not a speed"}, 10))
        << what << "\n" << run.capture();
    if (own_line) {
      EXPECT_TRUE(run.wait_for({held.c_str()}, 10)) << what << "\n" << run.capture();
    }
    EXPECT_TRUE(wirekit::test::wait_until(10, [&] { return run.pane("#{alternate_on}") == "0"; }))
        << what << ": still on the alternate screen";
    EXPECT_EQ(run.pane("#{cursor_flag}"), "1") << what << ": the cursor is hidden";
    EXPECT_TRUE(run.settings_restored_when_told()) << what;
  }
}

// Lines of the capture that show any colour: the picture's height in cells.
int coloured_lines(const std::string& capture) {
  int n = 0;
  std::istringstream in(capture);
  for (std::string line; std::getline(in, line);) n += line.find(";2;") != std::string::npos;
  return n;
}

TEST_F(Terminal, PictureFollowsAResizeWhileTheProgramWaits) {
  TmuxRun run(PALRAMP_PATH, "", "resize");
  ASSERT_TRUE(run.wait_for({";2;0;32;0m"}, 20));
  EXPECT_EQ(coloured_lines(run.capture()), 60);  // 160 x 120 pixels in 200 x 60 cells
  shell(run.tmux() + " resize-window -t 0 -x 80 -y 24");
  // 64 x 48 pixels in 80 x 24 cells.
  EXPECT_TRUE(wirekit::test::wait_until(10, [&] { return coloured_lines(run.capture()) == 24; }, 100))
      << run.capture();
  run.keys("x");
  EXPECT_EQ(run.status(10), 0);
}

// Ctrl-Z in an interactive shell: the shell gets a normal terminal while the program is
// stopped; after fg the picture is back and a key still ends the program.
TEST_F(Terminal, SuspendGivesTheTerminalBackAndResumeTakesItAgain) {
  const auto dir = wirekit::test::fresh_dir("tmux-suspend");
  const std::string tmux = "tmux -L wirekit-" + std::to_string(getpid()) + "-suspend";
  shell(tmux + " new-session -d -x 200 -y 60 'bash --norc --noprofile -i'");
  auto capture = [&] { return shell(tmux + " capture-pane -p -e -t 0"); };
  auto wait_for = [&](const std::string& text) {
    return wirekit::test::wait_until(10, [&] { return capture().find(text) != std::string::npos; });
  };
  const std::string d = dir.string();
  shell(tmux + " send-keys -t 0 'stty -g > " + d + "/before; env -u DISPLAY COLORTERM=truecolor WIREKIT_SURFACE=terminal " PALRAMP_PATH "' Enter");
  EXPECT_TRUE(wait_for(";2;0;32;0m"));
  shell(tmux + " send-keys -t 0 C-z");
  EXPECT_TRUE(wait_for("Stopped"));
  shell(tmux + " send-keys -t 0 'stty -g > " + d + "/stopped; echo saved' Enter");
  EXPECT_TRUE(wait_for("saved\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  shell(tmux + " send-keys -t 0 fg Enter");
  EXPECT_TRUE(wait_for(";2;0;32;0m"));
  shell(tmux + " send-keys -t 0 x");
  shell(tmux + " send-keys -t 0 'echo \"status $?\"' Enter");
  EXPECT_TRUE(wait_for("status 0")) << capture();
  shell(tmux + " kill-server");
  // While stopped, the settings were those of a shell, not raw mode.
  const std::string stopped = wirekit::test::read_text(dir / "stopped");
  EXPECT_FALSE(stopped.empty());
  EXPECT_EQ(stopped, wirekit::test::read_text(dir / "before")) << "not the shell's own settings while stopped";
}

TEST_F(Terminal, KeysArriveAsConsoleCodes) {
  TmuxRun run(PROBE_PATH, "", "keys");
  ASSERT_TRUE(run.wait_for({";2;255;255;255m"}, 20));
  run.keys("Enter");
  EXPECT_EQ(run.status(10), 0);
  EXPECT_TRUE(run.wait_for({"key 13"}, 5)) << run.capture();
}

// At full speed the drawing is still seen, not only the cleared screen of each cycle.
TEST_F(Terminal, ClipdemoAtFullSpeedShowsItsOutline) {
  TmuxRun run(CLIPDEMO_PATH, "WIREKIT_SPEED=max", "max");
  EXPECT_TRUE(run.wait_for({red, yellow, magenta, cyan}, 45)) << run.capture();
  run.keys("x");
  EXPECT_EQ(run.status(20), 0);
}

// The colours the terminal can show: 24-bit where COLORTERM says so, 256 where TERM says so,
// the 16 ANSI colours otherwise, and WIREKIT_COLORS over the guess. The probe's white frame
// shows which codes came (tmux keeps them as it received them).
TEST_F(Terminal, ColourDepthFollowsTheTerminalOrTheSetting) {
  struct Case {
    const char* name;
    const char* env;
    const char* white;    // the code the white frame arrives as
    const char* never;    // a code of another depth, which must not appear
  };
  const Case cases[] = {
      {"truecolor", "COLORTERM=truecolor TERM=xterm-256color", ";2;255;255;255m", ";5;"},
      {"24bit", "COLORTERM=24bit TERM=xterm", ";2;255;255;255m", ";5;"},
      {"256", "COLORTERM= TERM=xterm-256color", "38;5;231m", ";2;"},
      {"16", "COLORTERM= TERM=xterm", "[97m", ";5;"},
      {"set-16", "COLORTERM=truecolor WIREKIT_COLORS=16", "[97m", ";2;"},
      {"set-256", "COLORTERM=truecolor TERM=xterm WIREKIT_COLORS=256", "38;5;231m", ";2;"},
  };
  for (const Case& c : cases) {
    TmuxRun run(PROBE_PATH, c.env, std::string("depth-") + c.name);
    EXPECT_TRUE(run.wait_for({c.white}, 20)) << c.name << "\n" << run.capture();
    EXPECT_EQ(run.capture().find(c.never), std::string::npos) << c.name;
    run.keys("x");
    EXPECT_EQ(run.status(10), 0) << c.name;
  }
}

// The messages name what stands in the way, in a terminal that is one: TERM, not standard
// output.
TEST_F(Terminal, ADumbTerminalIsNoTerminalToDrawIn) {
  {  // asked for: the graphics error, in the terminal's own words
    TmuxRun run(CLIPDEMO_PATH, "TERM=dumb", "dumb");
    EXPECT_TRUE(run.wait_for({"Graphics error: The terminal surface cannot open here: "
                              "TERM='dumb' names no terminal that can show the picture (set "
                              "TERM to the terminal's type, such as xterm-256color); set "
                              "WIREKIT_SURFACE=headless to run without a display",
                              "Press any key to halt:"}, 20))
        << run.capture();
    run.keys("x");
    EXPECT_EQ(run.status(10), 1);
  }
  {  // chosen automatically: there is nothing to choose, and each says why
    TmuxRun run(CLIPDEMO_PATH, "WIREKIT_SURFACE= TERM=dumb", "dumb-auto");
    EXPECT_TRUE(run.wait_for({"Graphics error: No display found; window: DISPLAY and "
                              "WAYLAND_DISPLAY are unset",
                              "; terminal: TERM='dumb' names no terminal that can show the "
                              "picture"}, 20))
        << run.capture();
    EXPECT_EQ(run.capture().find("standard output is not a terminal"), std::string::npos);
    run.keys("x");
    EXPECT_EQ(run.status(10), 1);
  }
  {  // TERM unset
    TmuxRun run(CLIPDEMO_PATH, "TERM=", "no-term");
    EXPECT_TRUE(run.wait_for({"The terminal surface cannot open here: TERM is unset"}, 20))
        << run.capture();
    run.keys("x");
    EXPECT_EQ(run.status(10), 1);
  }
}

// A wait for a key at the end of input lets the program end: its prompt's line is ended, so
// that what the shell prints next starts a line of its own.
TEST_F(Terminal, TheLineOfAKeyPromptEndsWhenInputHasEnded) {
  TmuxRun run(std::string(CLIPDEMO_PATH) + " </dev/null; printf 'next'", "TERM=dumb", "eof");
  ASSERT_TRUE(run.wait_for({"Press any key to halt:", "next"}, 20)) << run.capture();
  const std::string shown = run.capture();
  EXPECT_NE(shown.find("Press any key to halt:\nnext"), std::string::npos) << shown;
}

// A DISPLAY that names no server (and a Wayland socket that is not there) leaves SDL only its
// offscreen driver: the automatic choice moves on to the terminal. (SDL's D-Bus connection keeps
// an allocation to the end, which the leak checker would count against the program.)
TEST_F(Terminal, AStaleDisplayFallsThroughToTheTerminal) {
  TmuxRun run(PROBE_PATH,
              "WIREKIT_SURFACE= DISPLAY=:65000 WAYLAND_DISPLAY=wirekit-none XDG_RUNTIME_DIR= "
              "ASAN_OPTIONS=detect_leaks=0",
              "stale");
  EXPECT_TRUE(run.wait_for({";2;255;255;255m"}, 20)) << run.capture();
  run.keys("x");
  EXPECT_EQ(run.status(10), 0);
  // What the display libraries say when they cannot connect stays off the user's screen.
  ASSERT_TRUE(run.wait_for({"key 120"}, 10)) << run.capture();
  EXPECT_EQ(run.capture().find("XDG_RUNTIME_DIR"), std::string::npos) << run.capture();
}

// Warnings, and anything else written to standard error while the picture is up, stand in the
// shell once the program has ended, each once: those from before the picture went up stay on
// the shell's screen, those from while it was up are shown after it.
TEST_F(Terminal, WarningsAreSeenOnceAfterTheTerminalIsRestored) {
  TmuxRun run(PROBE_PATH,
              "WIREKIT_SPEED=fast WIREKIT_KEYS=0,bogus1,x WIREKIT_SNAPSHOT=/proc/wirekit-none",
              "warnings");
  EXPECT_EQ(run.status(20), 0) << run.capture();
  const char* const lines[] = {"wirekit: WIREKIT_SPEED='fast' is not a speed",
                               "wirekit: WIREKIT_KEYS: 'bogus1' is not a key",
                               "wirekit: cannot write snapshot /proc/wirekit-none", "key 120"};
  ASSERT_TRUE(run.wait_for({lines[0], lines[1], lines[2], lines[3]}, 10)) << run.capture();
  const std::string shown = run.capture();
  for (const char* line : lines) {
    const std::size_t first = shown.find(line);
    EXPECT_EQ(shown.find(line, first + 1), std::string::npos) << line << " twice in:\n" << shown;
  }
}

// Whether the process is asleep (waiting for its input, once it has started).
bool asleep(int pid) {
  if (pid <= 0) return false;
  const std::string stat = wirekit::test::read_text("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

// The same keys give the same codes in the terminal backend and in a headless run that reads
// the terminal as its standard input.
TEST_F(Terminal, KeysGiveTheSameCodesInTheTerminalAndHeadless) {
  const std::string expected =
      "keys 0 72 0 80 0 75 0 77 0 59 0 68 0 83 0 82 0 71 0 79 0 73 0 81 13 8 9 97 27.";
  for (const char* surface : {"terminal", "headless"}) {
    TmuxRun run(std::string(PROBE_PATH) + " keys", std::string("WIREKIT_SURFACE=") + surface,
                std::string("keys-") + surface);
    if (std::string(surface) == "terminal") {
      ASSERT_TRUE(run.wait_for({";2;255;255;255m"}, 20)) << run.capture();
    } else {
      ASSERT_TRUE(wirekit::test::wait_until(20, [&] { return asleep(run.pid()); }))
          << "the probe never waited for its input";
    }
    // Esc then q in one read is Esc and q, as with a pause between them.
    run.keys("Up Down Left Right F1 F10 DC IC Home End PPage NPage Enter BSpace Tab a Escape q");
    EXPECT_EQ(run.status(10), 0) << surface;
    EXPECT_TRUE(run.wait_for({expected.c_str()}, 5)) << surface << "\n" << run.capture();
  }
}

// Text mode as the terminal's own text: the characters (code page 437 in UTF-8), each cell's
// attribute as its colours, the console's cursor as the terminal's; after the end the text
// screen's lines stay in the shell.
TEST_F(Terminal, TextModeIsShownAsTextWithItsColoursAndCursor) {
  TmuxRun run(std::string(TEXT_PROBE_PATH) + " attributes wait", "", "text");
  // tmux passes each colour on as a sequence of its own.
  const char* white_on_blue = "38;2;255;255;255m\x1b[48;2;0;0;170m";
  ASSERT_TRUE(run.wait_for({"low normal", "\xe2\x94\x8c\xe2\x94\x80", "\xe2\x95\x94",
                            white_on_blue, "second"}, 20))
      << run.capture();
  const std::string c = run.capture();
  EXPECT_NE(c.find("\x1b[5m\x1b[38;2;255;255;85mblinks"), std::string::npos)
      << "blinking cells blink: " << c;
  EXPECT_EQ(c.find("\xe2\x96\x80"), std::string::npos) << "no half blocks in text mode";
  EXPECT_EQ(run.pane("#{alternate_on}"), "1");
  EXPECT_EQ(run.pane("#{cursor_x},#{cursor_y}"), "0,23");  // gotoxy(1, 24)
  EXPECT_EQ(run.pane("#{cursor_flag}"), "1");
  run.keys("x");
  EXPECT_EQ(run.status(10), 0);
  EXPECT_TRUE(run.settings_restored());
  EXPECT_TRUE(run.wait_for({"low normal", "second", white_on_blue}, 5)) << run.capture();
  EXPECT_EQ(run.pane("#{alternate_on}"), "0");
}

// A program that shows nothing opens nothing: the shell's screen stays while it waits for its
// key, read from the terminal all the same.
TEST_F(Terminal, AProgramThatShowsNothingLeavesTheTerminalAlone) {
  TmuxRun run("sh -c 'echo quiet-marker; exec " + std::string(TEXT_PROBE_PATH) + " quiet'", "",
              "quiet");
  ASSERT_TRUE(run.wait_for({"quiet-marker"}, 20)) << run.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(run.pane("#{alternate_on}"), "0");
  run.keys("x");
  EXPECT_EQ(run.status(10), 0);
  EXPECT_TRUE(run.settings_restored());
}

}  // namespace

// A frame held by beginframe/endframe is never shown half drawn, though the program goes on
// drawing and polling keys; without the pair the same half frame shows within moments.
TEST_F(Terminal, HeldFrameShowsOnlyWhenWhole) {
  constexpr const char* blue = ";2;0;0;170m";
  constexpr const char* white = ";2;255;255;255m";
  {
    TmuxRun run(std::string(PROBE_PATH) + " unheld", "", "unheld");
    ASSERT_TRUE(run.wait_for({white}, 20)) << run.capture();
    run.keys("x");
    ASSERT_TRUE(wirekit::test::wait_until(20, [&] { return run.drawn(); }));
    EXPECT_TRUE(run.wait_for({blue}, 20)) << "the half frame never showed: the test sees nothing";
    run.keys("x");
    run.keys("q");
    EXPECT_EQ(run.status(10), 0);
  }
  TmuxRun run(std::string(PROBE_PATH) + " frame", "", "frame");
  ASSERT_TRUE(run.wait_for({white}, 20)) << run.capture();
  run.keys("x");
  ASSERT_TRUE(wirekit::test::wait_until(20, [&] { return run.drawn(); }));
  // The control above shows the half frame in far less than this while a present is due.
  EXPECT_FALSE(run.wait_for({blue}, 1.5)) << "half frame shown:\n" << run.capture();
  run.keys("x");
  EXPECT_TRUE(run.wait_for({blue, yellow}, 20)) << run.capture();
  run.keys("q");
  EXPECT_EQ(run.status(10), 0);
}
