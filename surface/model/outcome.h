// What the screen model made of a call that can refuse its arguments: done, refused with
// nothing changed, out of memory, or an unknown font (nothing changed either).
#pragma once

namespace wirekit::surface {

enum class Outcome { ok, bad_argument, no_memory, unknown_font };

}  // namespace wirekit::surface
