// The real main of a program of the era: it runs the program's own main (renamed by the era's
// headers, and enrolled before main) on a thread with a deep stack, and ends with its status.
#include "surface/era_main.h"

#include <pthread.h>
#include <signal.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

// Programs of the era recurse once per pixel to fill an area: some 300,000 calls deep for the
// whole screen. The stack is reserved, not used: pages are taken only as the recursion reaches
// them. Where so much cannot be reserved, less is tried, down to what a thread has anyway.
constexpr std::size_t deep_stack = std::size_t{512} << 20;
constexpr std::size_t usual_stack = std::size_t{8} << 20;

wirekit_main_entry enrolled = nullptr;

// The console's standard streams are caught before main by console_streams.cpp, in the same
// library: naming it here brings it into every program that this main is linked into.
extern "C" void wirekit_console_streams_linked();
[[gnu::used]] void (*const console_streams)() = wirekit_console_streams_linked;

struct Start {
  int argc;
  char** argv;
  char** envp;
  sigset_t mask;  // the signal mask the process started with, for the program's thread
};

// Returning from main is exit with its value, in the thread that ran main, as the C library
// does it: atexit functions, destructors and the flushing of every stream run there.
void* run_program(void* start) {
  const Start& s = *static_cast<Start*>(start);
  pthread_sigmask(SIG_SETMASK, &s.mask, nullptr);
  std::exit(enrolled(s.argc, s.argv, s.envp));
}

// Runs the program on a thread with `stack` bytes of stack; returns only when no such thread
// can be started.
void run_on_thread(Start& start, std::size_t stack) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attr, stack) == 0 &&
                       pthread_create(&thread, &attr, run_program, &start) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return;
  // The program's thread ends the process with exit; it comes back here only when the program
  // ends its main with pthread_exit, and then, as for any main, the process lives on until its
  // last thread ends.
  pthread_join(thread, nullptr);
  pthread_exit(nullptr);
}

}  // namespace

extern "C" void wirekit_enroll_main(wirekit_main_entry entry) { enrolled = entry; }

int main(int argc, char** argv, char** envp) {
  if (enrolled == nullptr) {
    std::fputs("wirekit: this program has no main function\n", stderr);
    return 1;
  }
  // Signals sent to the process go to the program's thread alone, as they would to a
  // program's only thread: this one blocks them all while it waits.
  Start start{argc, argv, envp, {}};
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &start.mask);
  for (std::size_t stack = deep_stack; stack >= usual_stack; stack /= 2)
    run_on_thread(start, stack);
  // No thread could be had: the program runs on this stack.
  pthread_sigmask(SIG_SETMASK, &start.mask, nullptr);
  return enrolled(argc, argv, envp);
}
