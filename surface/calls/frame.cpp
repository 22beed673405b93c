// beginframe and endframe: thin steps onto the session, which holds its presents.
#include "surface/frame.h"

#include "surface/session/session.h"

void beginframe(void) { wirekit::surface::session().begin_frame(); }
void endframe(void) { wirekit::surface::session().end_frame(); }
