// Keys from standard input, for the headless backend and for programs without graphics.
#pragma once

#include "surface/backend.h"

namespace wirekit::surface {

// Reads what standard input holds into `keys`, waiting up to timeout_ms (-1: no limit) when
// nothing is there. A terminal is read key by key without echo; Enter is 13. End of input, or
// no standard input at all, ends the queue.
void read_console(KeyQueue& keys, int timeout_ms);

}  // namespace wirekit::surface
