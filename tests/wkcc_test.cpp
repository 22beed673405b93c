// wkcc: what it makes of its arguments (the compiler's command line, --run's split of the
// arguments, quoting for --show), and the wkcc of the build tree at work: programs of the era
// in C and C++ built unchanged in one command, the leniency they get and what stays refused,
// and --run passing on arguments and how the program ended, leaving nothing behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/run.h"
#include "tools/wkcc/command.h"

namespace {

using Args = std::vector<std::string>;

const std::string sources = WIREKIT_SOURCE_DIR;

TEST(WkccArguments, RunSplitsTheCompilersArgumentsFromTheProgramsAfterTheSources) {
  struct Case {
    Args args;
    Args compiler;
    Args program;
    std::string name;
  };
  const Case cases[] = {
      {{"--run", "game.c", "x", "-v"}, {"game.c"}, {"x", "-v"}, "game"},
      {{"--run", "-O2", "-DX=1", "src/a.cpp", "b.c", "--", "-v"},
       {"-O2", "-DX=1", "src/a.cpp", "b.c"},
       {"-v"},
       "a"},
      {{"--run", "dir.v2/prog.c", "--", "--"}, {"dir.v2/prog.c"}, {"--"}, "prog"},
      {{"--run", "one.c", "two.c"}, {"one.c", "two.c"}, {}, "one"},
  };
  for (const auto& c : cases) {
    const auto r = wkcc::parse(c.args);
    EXPECT_EQ(r.mode, wkcc::Mode::run);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.compiler_arguments, c.compiler) << c.args[1];
    EXPECT_EQ(r.program_arguments, c.program) << c.args[1];
    EXPECT_EQ(r.program_name, c.name);
  }
}

TEST(WkccArguments, RefusesWhatItCannotDoAndKnowsItsOwnOptions) {
  for (const Args& args :
       {Args{}, Args{"--run"}, Args{"--run", "-O2"}, Args{"--run", "-o", "x", "a.c"},
        Args{"--run", "-oprog", "a.c"}, Args{"--run", "-c", "a.c"}})
    EXPECT_NE(wkcc::parse(args).error, "") << (args.empty() ? "(none)" : args.back());
  EXPECT_EQ(wkcc::parse({"--help"}).mode, wkcc::Mode::help);
  EXPECT_EQ(wkcc::parse({"--version"}).mode, wkcc::Mode::version);
  EXPECT_EQ(wkcc::parse({"--show", "a.c"}).mode, wkcc::Mode::show);
  EXPECT_EQ(wkcc::parse({"--show", "a.c"}).compiler_arguments, Args{"a.c"});
  // Anything else, --version with more after it included, goes to the compiler.
  const auto passed = wkcc::parse({"--version", "a.c"});
  EXPECT_EQ(passed.mode, wkcc::Mode::build);
  EXPECT_EQ(passed.compiler_arguments, (Args{"--version", "a.c"}));
}

TEST(WkccArguments, SourceLanguagesAreTheCompilersOwn) {
  for (const char* c : {"a.c", "dir/a.b.c"}) EXPECT_EQ(wkcc::source_language(c), wkcc::Language::c);
  for (const char* cxx : {"a.cpp", "a.cc", "a.cxx", "a.C", "a.c++", "A.CPP"})
    EXPECT_EQ(wkcc::source_language(cxx), wkcc::Language::cxx) << cxx;
  for (const char* other : {"a.o", "liba.a", "-c", "-xc", ".c", "c", "a.h"})
    EXPECT_EQ(wkcc::source_language(other), std::nullopt) << other;
}

bool has(const Args& command, const std::string& arg) {
  return std::find(command.begin(), command.end(), arg) != command.end();
}

std::ptrdiff_t at(const Args& command, const std::string& arg) {
  return std::find(command.begin(), command.end(), arg) - command.begin();
}

TEST(WkccCommand, PicksTheCompilerAndTheLeniencyByTheSourcesLanguages) {
  const wkcc::Toolchain t{"cc", "c++", "/era", {"-fsanitize=address"}, {"libours.a", "-lm"}};
  const Args c_flags{"-Wno-error=implicit-int", "-Wno-error=implicit-function-declaration",
                     "-Werror=int-conversion"};
  struct Case {
    Args args;
    std::string compiler;
    bool c, cxx;
  };
  const Case cases[] = {
      {{"game.c", "-o", "game"}, "cc", true, false},
      {{"game.cpp"}, "c++", false, true},
      {{"game.cpp", "util.c"}, "cc", true, true},  // each file in its own language
      {{"game.o", "util.o"}, "cc", false, false},
  };
  for (const auto& c : cases) {
    const auto command = wkcc::compiler_command(t, wkcc::parse(c.args));
    EXPECT_EQ(command[0], c.compiler) << c.args[0];
    EXPECT_EQ(command[1], "-fsanitize=address");
    EXPECT_TRUE(has(command, "-I/era") && has(command, "-DWIREKIT_DEEP_STACK"));
    for (const auto& flag : c_flags) EXPECT_EQ(has(command, flag), c.c) << c.args[0] << flag;
    EXPECT_EQ(has(command, "-fpermissive"), c.cxx) << c.args[0];
    // The user's arguments come after ours, so that theirs win; the libraries come last.
    EXPECT_GT(at(command, c.args[0]), at(command, "-DWIREKIT_DEEP_STACK"));
    EXPECT_EQ(Args(command.end() - 2, command.end()), (Args{"libours.a", "-lm"}));
  }
}

TEST(WkccCommand, CompilingAloneLinksNothingAndRunNamesTheProgram) {
  const wkcc::Toolchain t{"cc", "c++", "/era", {}, {"libours.a"}};
  for (const char* stop : {"-c", "-S", "-E", "-fsyntax-only"})
    EXPECT_FALSE(has(wkcc::compiler_command(t, wkcc::parse({stop, "a.c"})), "libours.a")) << stop;
  const auto run = wkcc::compiler_command(t, wkcc::parse({"--run", "a.c", "x"}), "/tmp/w/a");
  EXPECT_EQ(Args(run.end() - 4, run.end()), (Args{"a.c", "-o", "/tmp/w/a", "libours.a"}));
  EXPECT_FALSE(has(run, "x"));
}

TEST(WkccCommand, ShowQuotesWhatTheShellWouldSplit) {
  EXPECT_EQ(wkcc::shell_quoted("-DLEVEL=2"), "-DLEVEL=2");
  EXPECT_EQ(wkcc::shell_quoted("my game.c"), "'my game.c'");
  EXPECT_EQ(wkcc::shell_quoted("it's.c"), "'it'\\''s.c'");
  EXPECT_EQ(wkcc::shell_quoted("$(rm -rf x)"), "'$(rm -rf x)'");
  EXPECT_EQ(wkcc::shell_quoted(""), "''");
}

// The wkcc of the build tree, run with `args` in a fresh folder (which is also its TMPDIR).
struct Wkcc {
  std::filesystem::path dir;
  explicit Wkcc(const std::string& name) : dir(wirekit::test::fresh_dir(name)) {}
  wirekit::test::RunResult operator()(const Args& args,
                                      std::map<std::string, std::string> env = {}) const {
    env["TMPDIR"] = dir.string();
    return wirekit::test::run(WKCC_PATH, env, "", args);
  }
  std::string path(const std::string& file) const { return (dir / file).string(); }
  std::string write(const std::string& file, const std::string& text) const {
    std::ofstream(dir / file) << text;
    return path(file);
  }
  // Whether the folder holds the files named and nothing else.
  bool holds_only(std::set<std::string> files) const {
    std::set<std::string> held;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      held.insert(entry.path().filename().string());
    return held == files;
  }
};

TEST(WkccBuilds, TheTourInCUnchangedDrawingItsGoldenScreen) {
  const Wkcc wkcc("wkcc-tour");
  const auto built = wkcc({sources + "/examples/tour.c", "-o", wkcc.path("tour")});
  ASSERT_EQ(built.status, 0) << built.err;
  const auto snapshots = wkcc.dir / "out";
  const auto r = wirekit::test::run(wkcc.path("tour"), {{"WIREKIT_SURFACE", "headless"},
                                                        {"WIREKIT_KEYS", "x"},
                                                        {"WIREKIT_SNAPSHOT", snapshots.string()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      wirekit::test::matches_golden(wirekit::test::load(snapshots / "frame-0001.png"), "tour"));
}

TEST(WkccBuilds, CxxProgramsOfTheEraWithVoidMainAndImplicitInt) {
  const Wkcc wkcc("wkcc-cxx");
  const std::string forms = sources + "/tests/startup/main_forms.cpp";
  struct Case {
    std::string form;
    int status;
  };
  std::vector<Case> cases{{"-DFORM=1", 0}, {"-DFORM=4", 41}};
#ifdef __GNUC__
#ifndef __clang__
  cases.push_back({"-DFORM=2", 42});  // main() in C++: g++ takes it with -fpermissive
#endif
#endif
  for (const auto& c : cases) {
    const auto built = wkcc({c.form, forms, "-o", wkcc.path("form")});
    ASSERT_EQ(built.status, 0) << c.form << ": " << built.err;
    EXPECT_EQ(wirekit::test::run(wkcc.path("form"), {}).status, c.status) << c.form;
  }
}

TEST(WkccBuilds, ImplicitIntAndDeclarationsAsWarningsButNeverATruncatedPointer) {
  const Wkcc wkcc("wkcc-lenient");
  // -Werror from the user leaves the era's leniency alone.
  const auto lenient = wkcc.write("lenient.c",
                                  "#include <conio.h>\n"
                                  "main() { return twice(21); }\n"
                                  "int twice(int n) { return 2 * n; }\n");
  const auto built = wkcc({"-Werror", lenient, "-o", wkcc.path("lenient")});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.err.find("implicit"), std::string::npos) << built.err;
  EXPECT_EQ(wirekit::test::run(wkcc.path("lenient"), {}).status, 42);
  // An int made into a pointer loses half of it on a 64-bit machine: refused.
  const auto truncating =
      wkcc.write("truncating.c", "int main(void) { long n = 5; char *p = n; return p != 0; }\n");
  const auto refused = wkcc({truncating, "-o", wkcc.path("truncating")});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("int-conversion"), std::string::npos) << refused.err;
}

TEST(WkccRun, BuildsRunsWithTheArgumentsAndLeavesNothingBehind) {
  const Wkcc wkcc("wkcc-run");
  const auto r = wkcc({"--run", "-DFORM=5", sources + "/tests/startup/main_forms.c", "one", "two"},
                      {{"MAIN_FORM_SETTING", "seen"}});
  EXPECT_EQ(r.status, 43) << r.err;
  EXPECT_EQ(r.out, "form 5 argc 3 last two setting seen\n");
  EXPECT_TRUE(wkcc.holds_only({}));
  // A program that does not build: the compiler's message and status, and nothing left.
  const auto broken = wkcc.write("broken.c", "int main(void) { return missing; }\n");
  const auto failed = wkcc({"--run", broken});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("missing"), std::string::npos) << failed.err;
  EXPECT_TRUE(wkcc.holds_only({"broken.c"}));
}

TEST(WkccRun, EndsAsTheProgramEndedByASignalToo) {
  const Wkcc wkcc("wkcc-signal");
  const auto source = wkcc.write("killed.c",
                                 "#include <signal.h>\n"
                                 "int main(void) { raise(SIGTERM); return 0; }\n");
  const auto r =
      wirekit::test::run("/bin/sh", {{"TMPDIR", wkcc.dir.string()}}, "",
                         Args{"-c", "\"$0\" --run \"$1\"; echo \"status $?\"", WKCC_PATH, source});
  EXPECT_EQ(r.out, "status 143\n") << r.err;  // 128 + SIGTERM: the shell saw the signal
  EXPECT_TRUE(wkcc.holds_only({"killed.c"}));
}

// SIGTERM sent to wkcc while the program runs ends the program, and wkcc after it, cleaning up.
TEST(WkccRun, PassesATerminationOnToTheProgram) {
  const Wkcc wkcc("wkcc-term");
  const auto source = wkcc.write("waits.c",
                                 "#include <stdio.h>\n#include <unistd.h>\n"
                                 "int main(void) { puts(\"up\"); fflush(stdout); sleep(60); }\n");
  const auto script = wkcc.write("run.sh", "exec '" WKCC_PATH "' --run '" + source + "'\n");
  wirekit::test::Child child("/bin/sh", {{"TMPDIR", wkcc.dir.string()}}, script);
  ASSERT_TRUE(wirekit::test::wait_until(60, [&] { return child.output() == "up\n"; }));
  kill(child.pid(), SIGTERM);
  const auto r = child.finish(10);
  EXPECT_EQ(r.status, -1) << r.err;  // ended by the signal, not by an exit
  EXPECT_TRUE(wkcc.holds_only({"waits.c", "run.sh"}));
}

TEST(WkccRun, RefusesAnOutputOfItsOwn) {
  const Wkcc wkcc("wkcc-output");
  const auto r = wkcc({"--run", "-o", wkcc.path("x"), sources + "/examples/tour.c"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("leave out -o"), std::string::npos) << r.err;
  EXPECT_TRUE(wkcc.holds_only({}));
}

}  // namespace
