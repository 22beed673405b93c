// The same, as C++.
#include "era_header_alone.c"
