// Steps shared by the global graphics calls: the open session or grNoInitGraph, a null pointer
// or a refused argument reported through graphresult, and the pacing cost of fills. Internal.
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

// The open session for a call that reads or writes through `pointers`: with any of them null,
// grError is set and there is none (grNoInitGraph, as ever, when the surface is not open).
inline Session* open_session_with(const auto*... pointers) {
  Session* s = open_session();
  if (s != nullptr && ((pointers == nullptr) || ...)) {
    s->result = grError;
    return nullptr;
  }
  return s;
}

// A refusal of the screen model as the graphresult code of the call; ok leaves it as it is.
inline void report(Session& s, Outcome o) {
  switch (o) {
    case Outcome::ok: break;
    case Outcome::bad_argument: s.result = grError; break;
    case Outcome::no_memory: s.result = grNoFloodMem; break;
    case Outcome::unknown_font: s.result = grInvalidFontNum; break;
  }
}

}  // namespace wirekit::surface
