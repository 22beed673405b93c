// A backend that includes another.
#include "surface/backends/window/window_keys.h"
#include "surface/backends/web/web_keys.h"
