// Before main, in programs of the era: the standard streams go to the console from the first
// byte the program writes.
#include "surface/session/console_streams.h"

// Named by the real main of programs of the era (era_main.cpp), so that every program linked
// with it has this start too.
extern "C" void wirekit_console_streams_linked() {}

namespace {

// Ahead of the program's own constructors, which have the default priority, so that what they
// write is shown too.
__attribute__((constructor(65000))) void catch_the_standard_streams() {
  wirekit::surface::start_console_streams();
}

}  // namespace
