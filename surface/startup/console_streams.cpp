// Before main, in programs of the era: the standard streams go to the console from the first
// byte the program writes.
#include "surface/session/console_streams.h"

namespace {

// After the deep stack's start (which may start the program again), so that the streams are
// caught once, in the process that runs the program.
__attribute__((constructor(65000))) void catch_the_standard_streams() {
  wirekit::surface::start_console_streams();
}

}  // namespace
