// The console keyboard calls.
#include "surface/conio.h"

#include "surface/session.h"

int kbhit() { return wirekit::surface::session().kbhit() ? 1 : 0; }
int getch() { return wirekit::surface::session().getch(); }
