// The same program of the era, built as C++: its handlers are declared (...).
#include "keyboard_probe.c"
