// The start-up code of startup_once.c, built as C++ with a global object besides.
#include "startup_once.c"
