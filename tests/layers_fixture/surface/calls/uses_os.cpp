// A call that talks to the operating system.
#include <unistd.h>
