// wkcc: builds a program of the era unchanged, in one command, with the era's headers, main on
// a deep stack, the leniency the era's code needs and wirekit's libraries; `wkcc --run` builds
// it into a folder of its own, runs it and passes on how it ended. Run from the build tree, it
// uses that build; installed in <prefix>/bin, the package it was installed with.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/wkcc/command.h"
#include "tools/wkcc/wkcc_config.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* usage =
    "usage: wkcc [compiler arguments] FILE...     build a program of the era (-o names it)\n"
    "       wkcc --run [compiler arguments] SOURCE... [--] [program arguments]\n"
    "                                             build it in a folder of its own and run it\n"
    "       wkcc --show [compiler arguments] FILE...  print the compiler's command instead\n"
    "       wkcc --help, wkcc --version\n"
    "WKCC_CC and WKCC_CXX name other C and C++ compilers.\n";

std::vector<std::string> listed(std::initializer_list<const char*> items) {
  std::vector<std::string> out;
  for (const char* item : items)
    if (*item != '\0') out.emplace_back(item);
  return out;
}

// The build tree's toolchain, or, when the era's headers lie where an installation puts them
// beside this program, the installed one.
wkcc::Toolchain toolchain() {
  wkcc::Toolchain t;
  const char* cc = std::getenv("WKCC_CC");
  const char* cxx = std::getenv("WKCC_CXX");
  t.c_compiler = cc && *cc ? cc : wkcc_config::c_compiler;
  t.cxx_compiler = cxx && *cxx ? cxx : wkcc_config::cxx_compiler;
  t.flags = listed(wkcc_config::flags);
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path installed_include = self.parent_path() / wkcc_config::installed_include;
  if (!ec && fs::exists(installed_include / "graphics.h", ec)) {
    const fs::path libdir =
        fs::weakly_canonical(self.parent_path() / wkcc_config::installed_libdir, ec);
    t.era_include = fs::weakly_canonical(installed_include, ec).string();
    t.libraries.push_back("-L" + libdir.string());
    if (wkcc_config::shared) t.libraries.push_back("-Wl,-rpath," + libdir.string());
    for (const auto& lib : listed(wkcc_config::installed_libraries)) t.libraries.push_back(lib);
  } else {
    t.era_include = wkcc_config::build_include;
    t.libraries = listed(wkcc_config::build_libraries);
  }
  for (const auto& lib : listed(wkcc_config::dependencies)) t.libraries.push_back(lib);
  return t;
}

std::vector<char*> c_strings(std::vector<std::string>& args) {
  std::vector<char*> out;
  for (auto& a : args) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

[[noreturn]] void exec(std::vector<std::string> command) {
  auto argv = c_strings(command);
  execvp(argv[0], argv.data());
  std::fprintf(stderr, "wkcc: cannot run %s: %s\n", argv[0], std::strerror(errno));
  std::exit(127);
}

volatile sig_atomic_t child = 0;
volatile sig_atomic_t pending = 0;  // a signal that came while nothing ran

// SIGTERM and SIGHUP sent to wkcc go on to what it is waiting for, and wkcc then ends as that
// did; Ctrl-C and Ctrl-\ reach it themselves, from the terminal, so wkcc ignores them and waits.
void pass_on(int sig) {
  if (child > 0)
    kill(static_cast<pid_t>(child), sig);
  else
    pending = sig;
}

void set_handlers(void (*handler)(int), void (*keyboard)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = keyboard;
  for (int sig : {SIGINT, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

// Runs `command` and waits for it: its wait status, or -1 when it could not be started.
int run_and_wait(std::vector<std::string> command) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    set_handlers(SIG_DFL, SIG_DFL);
    exec(std::move(command));
  }
  child = pid;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  child = 0;
  return status;
}

// Ends wkcc as the program ended: with its exit status, or by its signal (without a core of
// wkcc's own).
[[noreturn]] void end_as(int status) {
  if (status < 0) std::exit(127);
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(sig, SIG_DFL);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, sig);
    sigprocmask(SIG_UNBLOCK, &just, nullptr);
    raise(sig);
  }
  std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

[[noreturn]] void build_and_run(const wkcc::Toolchain& t, const wkcc::Request& request) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/wkcc-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "wkcc: cannot make a folder in %s: %s\n", tmp && *tmp ? tmp : "/tmp",
                 std::strerror(errno));
    std::exit(1);
  }
  set_handlers(pass_on, SIG_IGN);
  const std::string program = folder + "/" + request.program_name;
  int status = run_and_wait(wkcc::compiler_command(t, request, program));
  if (status == 0 && pending == 0) {
    std::vector<std::string> command{program};
    command.insert(command.end(), request.program_arguments.begin(),
                   request.program_arguments.end());
    status = run_and_wait(command);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (pending != 0 && status == 0) status = pending;  // a wait status: killed by that signal
  end_as(status);
}

}  // namespace

int main(int argc, char** argv) {
  const wkcc::Request request = wkcc::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!request.error.empty()) {
    std::fprintf(stderr, "wkcc: %s\n%s", request.error.c_str(), usage);
    return 2;
  }
  const wkcc::Toolchain t = toolchain();
  switch (request.mode) {
    case wkcc::Mode::help:
      std::fputs(usage, stdout);
      return 0;
    case wkcc::Mode::version:
      std::printf("wkcc (wirekit %s)\n", wkcc_config::version);
      std::fflush(stdout);
      exec({t.c_compiler, "--version"});
    case wkcc::Mode::show: {
      std::string line;
      for (const auto& a : wkcc::compiler_command(t, request)) {
        if (!line.empty()) line += ' ';
        line += wkcc::shell_quoted(a);
      }
      std::puts(line.c_str());
      return 0;
    }
    case wkcc::Mode::run:
      build_and_run(t, request);
    case wkcc::Mode::build:
      break;
  }
  exec(wkcc::compiler_command(t, request));
}
