// A model file that reaches up into the session.
#include "surface/session/session.h"
