// The deep stack that programs of the era need, given before main runs.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Programs of the era fill areas by recursing once per pixel through getpixel and putpixel;
// a screen-sized area recurses some 300,000 calls deep, far past the usual 8 MB stack. The
// main thread's stack can only grow to the limit the process started with, so before main
// runs a program whose soft limit is lower than wanted raises it (never past the hard limit)
// and starts itself again, with the same arguments, environment and open files. Nothing of
// the program has run yet, so nothing is repeated.
constexpr rlim_t wanted_stack = rlim_t{512} << 20;

std::vector<std::string> own_arguments() {
  std::vector<std::string> args;
  std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
  if (f == nullptr) return args;
  std::string arg;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c != 0) {
      arg.push_back(static_cast<char>(c));
    } else {
      args.push_back(arg);
      arg.clear();
    }
  }
  std::fclose(f);
  return args;
}

// First of what runs before main: a start again repeats nothing of ours.
__attribute__((constructor(101))) void start_with_a_deep_stack() {
  rlimit lim{};
  if (getrlimit(RLIMIT_STACK, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY ||
      lim.rlim_cur >= wanted_stack)
    return;
  const rlim_t target = lim.rlim_max == RLIM_INFINITY ? wanted_stack
                                                      : std::min(wanted_stack, lim.rlim_max);
  if (target <= lim.rlim_cur) return;
  std::vector<std::string> args = own_arguments();
  if (args.empty()) return;
  lim.rlim_cur = target;
  if (setrlimit(RLIMIT_STACK, &lim) != 0) return;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  // Not started again: go on with the stack there is (the raised limit stays for children).
}

}  // namespace
