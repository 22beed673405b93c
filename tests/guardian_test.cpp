// The terminal's guardian on its own: a program (a child of the test) starts it, tells it what
// it has of the terminal and ends without giving anything back; the guardian then writes the
// leave sequences to the screen, the held text to standard error and restores the settings of
// a pseudo-terminal, unless the program gave all back first or someone else set the terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "surface/backends/terminal/guardian.h"

namespace {

namespace guardian = wirekit::surface::guardian;

// All a descriptor gives until its end.
std::string drain(int fd) {
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

struct Ended {
  std::string screen, errors;
  termios settings{};  // the pseudo-terminal's once the guardian is done
};

enum class Program { takes, takes_with_pictures, gives_back, stops, someone_else_sets };

// A program that starts the guardian over a screen and a standard error that are pipes of the
// test's, and over a pseudo-terminal in raw mode, then does as `how` says and ends with _exit.
Ended run(Program how) {
  int screen[2], errors[2], master = -1, slave = -1;
  EXPECT_EQ(pipe(screen), 0);
  EXPECT_EQ(pipe(errors), 0);
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios cooked{};
  tcgetattr(slave, &cooked);
  termios raw = cooked;
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  std::FILE* held = std::tmpfile();
  std::fputs("held text\n", held);
  std::fflush(held);
  const pid_t program = fork();
  if (program == 0) {
    guardian::Watch w;
    w.screen = screen[1];
    w.leave = "<leave>";
    w.leave_size = 7;
    w.settings = slave;
    w.saved = cooked;
    w.raw = raw;
    w.held = fileno(held);
    w.terminal_stderr = errors[1];
    if (!guardian::start(w)) _exit(2);
    guardian::taken();
    if (how == Program::takes_with_pictures) guardian::leave_also("<pictures>", 10);
    if (how == Program::gives_back) guardian::released();
    if (how == Program::stops) guardian::stop();
    if (how == Program::someone_else_sets) {
      termios other = raw;
      other.c_lflag |= ECHO;
      tcsetattr(slave, TCSANOW, &other);
    }
    _exit(0);
  }
  close(screen[1]);
  close(errors[1]);
  int status = 0;
  waitpid(program, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Ended e;
  e.screen = drain(screen[0]);  // to the guardian's end, once it is done
  e.errors = drain(errors[0]);
  tcgetattr(slave, &e.settings);
  close(screen[0]);
  close(errors[0]);
  close(master);
  close(slave);
  std::fclose(held);
  return e;
}

bool same(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

TEST(Guardian, GivesBackWhatTheProgramDidNot) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios cooked{};
  tcgetattr(slave, &cooked);
  close(master);
  close(slave);

  const Ended taken = run(Program::takes);
  EXPECT_EQ(taken.screen, "<leave>");
  EXPECT_EQ(taken.errors, "held text\n");
  EXPECT_TRUE(same(taken.settings, cooked)) << "the settings were not restored";

  const Ended pictures = run(Program::takes_with_pictures);
  EXPECT_EQ(pictures.screen, "<pictures><leave>");

  for (const Program quiet : {Program::gives_back, Program::stops}) {
    const Ended e = run(quiet);
    EXPECT_EQ(e.screen, "");
    EXPECT_EQ(e.errors, "");
    EXPECT_FALSE(same(e.settings, cooked)) << "settings restored for a program that gave back";
  }

  // Settings someone else has set since are theirs: left alone; the rest is given back.
  const Ended other = run(Program::someone_else_sets);
  EXPECT_EQ(other.screen, "<leave>");
  EXPECT_NE(other.settings.c_lflag & ECHO, 0u);
  EXPECT_FALSE(same(other.settings, cooked));
}

}  // namespace
