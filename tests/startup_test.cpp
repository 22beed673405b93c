// The deep-stack main of programs of the era (surface/era_main.h, surface/startup/): every form
// of main in C and C++ runs on a deep stack with its arguments, environment and status; the
// program's start-up code runs once; exit from deep inside and signals behave as in a program
// of one thread. Each program runs with an 8 MB stack limit, soft and hard.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run.h"

namespace {

const std::string programs = STARTUP_PROGRAMS_DIR;

// Runs a program of the era through a shell script that names it "$0" (and its arguments "$@"),
// under the usual 8 MB stack limit, soft and hard, so that it cannot raise it.
wirekit::test::RunResult run_script(const std::string& script, const std::string& program,
                                    const std::map<std::string, std::string>& env = {},
                                    const std::vector<std::string>& arguments = {},
                                    const std::string& input = {}) {
  std::vector<std::string> sh{"-c", "ulimit -s 8192 && " + script, programs + "/" + program};
  sh.insert(sh.end(), arguments.begin(), arguments.end());
  return wirekit::test::run("/bin/sh", env, input, sh);
}

const std::string plainly = "exec \"$0\" \"$@\"";

struct Form {
  std::string program;
  std::string out;
  int status;
};

TEST(DeepStackMain, EveryFormOfMainRunsDeepWithItsArgumentsEnvironmentAndStatus) {
  const std::string none = " argc 0 last - setting none\n";
  const std::string args = " argc 3 last two setting none\n";
  std::vector<Form> forms = {
      {"main_form_c_1", "form 1" + none, 0},   // void main(), with a prototype, returning early
      {"main_form_c_2", "form 2" + none, 42},  // main(): implicit int
      {"main_form_c_3", "form 3" + none, 0},   // int main(void), falling off its end
      {"main_form_c_4", "form 4" + args, 43},  // int main(int argc, char *argv[])
      {"main_form_c_5", "form 5 argc 3 last two setting seen\n", 43},  // with envp
      {"main_form_c_6", "form 6" + args, 43},                          // an old-style definition
      {"main_form_cpp_1", "form 1" + none, 0},
      {"main_form_cpp_3", "form 3" + none, 0},
      {"main_form_cpp_4", "form 4" + args, 43},
      {"main_form_cpp_5", "form 5 argc 3 last two setting seen\n", 43},
  };
#ifdef STARTUP_CXX_IMPLICIT_INT
  forms.push_back({"main_form_cpp_2", "form 2" + none, 42});
#endif
  for (const auto& form : forms) {
    const auto r =
        run_script(plainly, form.program, {{"MAIN_FORM_SETTING", "seen"}}, {"one", "two"});
    EXPECT_EQ(r.status, form.status) << form.program << ": " << r.err;
    EXPECT_EQ(r.out, form.out) << form.program;
  }
}

std::vector<std::string> lines_sorted(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(DeepStackMain, TheProgramsStartUpCodeRunsOnceWithItsInputAndOutput) {
  for (const std::string program : {"startup_once_c", "startup_once_cpp"}) {
    const auto dir = wirekit::test::fresh_dir(program);
    const auto r =
        run_script(plainly, program,
                   {{"WIREKIT_SURFACE", "headless"}, {"STARTUP_LOG", (dir / "log").string()}}, {},
                   "hello, world\n");
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
    EXPECT_EQ(r.out, "before main, main read 13 bytes\n") << program;
    EXPECT_EQ(lines_sorted(wirekit::test::read_text(dir / "log")),
              (std::vector<std::string>{"constructor", "read"}))
        << program;
  }
}

TEST(DeepStackMain, ExitFromDeepInsideRunsAtexitAndFlushesIntoAPipe) {
  const auto r = run_script("{ \"$0\"; echo \"status $?\" >&2; } | cat", "exit_deep");
  EXPECT_EQ(r.out, "going down\nat the bottom\natexit ran\n");
  EXPECT_EQ(r.err, "status 7\n");
}

// Headless, the console's standard streams are caught, with a thread of theirs.
TEST(DeepStackMain, ASignalToTheProcessReachesTheThreadOfMain) {
  for (const std::string surface : {"", "headless"}) {
    const auto r =
        run_script("exec timeout 10 \"$0\"", "signal_wait", {{"WIREKIT_SURFACE", surface}});
    EXPECT_EQ(r.status, 0) << surface << ": " << r.err;
    EXPECT_EQ(r.out, "woken\n") << surface;
  }
}

TEST(DeepStackMain, WithLittleAddressSpaceMainStillRuns) {
#ifdef STARTUP_SANITIZED
  GTEST_SKIP() << "the sanitizers need far more address space than this leaves";
#else
  // 300 MB of address space leaves no room for 512 MB of stack; a smaller one is taken.
  const auto r = run_script("ulimit -v 300000 && " + plainly, "main_form_c_4", {}, {"x"});
  EXPECT_EQ(r.status, 42) << r.err;
  EXPECT_EQ(r.out, "form 4 argc 2 last x setting none\n");
#endif
}

}  // namespace
