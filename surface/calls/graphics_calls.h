// Steps shared by the global graphics calls: the open session or grNoInitGraph, a refused
// argument reported through graphresult, and the pacing cost of fills. Internal.
#pragma once

#include <cstddef>

#include "surface/graphics_errors.h"
#include "surface/session/session.h"

namespace wirekit::surface {

// Cost of a fill in the pacer's pixels: the planar VGA writes eight pixels per byte.
constexpr std::size_t fill_cost(std::size_t pixels) { return pixels / 8; }

// Out of line, so that the open path of every call stays one load and one test.
[[gnu::noinline, gnu::cold]] inline Session* not_open() {
  session().result = grNoInitGraph;
  return nullptr;
}

// The session when the surface is open; otherwise grNoInitGraph is set and there is none.
inline Session* open_session() {
  if (Session* s = Session::open_global()) return s;
  return not_open();
}

inline void report(Session& s, Outcome o) {
  if (o == Outcome::bad_argument) s.result = grError;
  if (o == Outcome::no_memory) s.result = grNoFloodMem;
}

}  // namespace wirekit::surface
