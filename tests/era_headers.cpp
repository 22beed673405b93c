// The same program of the era, built as C++.
#include "era_headers.c"
