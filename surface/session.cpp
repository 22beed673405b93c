// The graphics session: backend choice from WIREKIT_SURFACE, pacing from WIREKIT_SPEED,
// snapshots into WIREKIT_SNAPSHOT, the WIREKIT_KEYS and WIREKIT_MOUSE scripts, and delays.
#include "surface/session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "surface/console.h"
#include "surface/graphics_errors.h"
#include "surface/mouse.h"

namespace wirekit::surface {
namespace {

std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string_view{} : std::string_view{v};
}

const char* program_title() {
#if defined(__GLIBC__)
  return program_invocation_short_name;
#else
  return "wirekit";
#endif
}

// A program that ends (returns from main, calls exit, fails an assertion) with graphics still
// open leaves its last screen in the snapshots, as closegraph would.
void snapshot_at_exit() {
  Session& s = session();
  if (s.is_open()) s.snapshot();
}

}  // namespace

Session& session() {
  static Session s;
  return s;
}

int Session::open_backend() {
  const std::string_view wanted = env("WIREKIT_SURFACE");
  std::string error;
  for (const BackendEntry& entry : backends()) {
    if (!wanted.empty()) {
      if (wanted != entry.name) continue;
      backend_ = entry.open(program_title(), &error);
      if (backend_) return grOk;
      detail = "The " + std::string(entry.name) + " surface cannot open here (" + error +
               "); set WIREKIT_SURFACE to window, terminal or headless";
      return grSurfaceUnavailable;
    }
    // Unset: the first interactive backend that opens; headless only when asked for.
    if (std::string_view(entry.name) == "headless" || !entry.available()) continue;
    backend_ = entry.open(program_title(), &error);
    if (backend_) return grOk;
  }
  return wanted.empty() ? grNotDetected : grUnknownSurface;
}

int Session::open() {
  if (!is_open()) {
    detail.clear();
    if (const int code = open_backend(); code != grOk) return code;
    const auto speed = Pacer::parse_speed(env("WIREKIT_SPEED"));
    if (!speed) std::fputs("wirekit: WIREKIT_SPEED is not a speed; using the default\n", stderr);
    pacer_ = Pacer(speed.value_or(Pacer::default_speed));
    snapshots_.reset();
    if (const auto folder = env("WIREKIT_SNAPSHOT"); !folder.empty()) snapshots_.emplace(folder);
    keys_ = KeyQueue{};
    load_mouse_script();
    mouse_driver().set_present(backend_->has_mouse() || mouse_driver().scripted());
    // Registered after the driver exists, so that it runs while the driver is still alive.
    static const bool exit_snapshot = std::atexit(snapshot_at_exit) == 0;
    (void)exit_snapshot;
  }
  screen.reset();
  text_style = {};
  return grOk;
}

void Session::close() {
  if (!is_open()) return;
  snapshot();
  pacer_.flush(*backend_, screen);
  backend_->close();
  backend_.reset();
  mouse_driver().set_present(false);
  snapshots_.reset();
  keys_ = KeyQueue{};
}

// The screen as shown, the mouse cursor included.
void Session::snapshot() {
  if (!snapshots_) return;
  Image frame = capture(screen);
  mouse_driver().draw_cursor(screen, frame.rgb);
  snapshots_->take(frame);
}

void Session::load_script() {
  if (script_loaded_) return;
  script_loaded_ = true;
  const char* text = std::getenv("WIREKIT_KEYS");
  if (text == nullptr) return;
  std::vector<std::string> problems;
  script_.emplace(text, &problems);
  for (const auto& item : problems)
    std::fprintf(stderr, "wirekit: WIREKIT_KEYS: '%s' is not a key or a count; skipped\n",
                 item.c_str());
}

// Once per process, as the key script: a run with a mouse script has a mouse in any backend.
void Session::load_mouse_script() {
  if (mouse_script_loaded_) return;
  mouse_script_loaded_ = true;
  const char* text = std::getenv("WIREKIT_MOUSE");
  if (text == nullptr) return;
  std::vector<std::string> problems;
  MouseScript script(text, &problems);
  std::fputs(describe_problems("WIREKIT_MOUSE", problems).c_str(), stderr);
  mouse_driver().use_script(std::move(script));
}

// With a script, only an interactive backend is asked for events: a closed window still ends
// the program, while standard input is left alone.
void Session::poll_events() {
  if (backend_) {
    pacer_.flush(*backend_, screen);
    if (!script_ || backend_->shows_drawing()) backend_->pump(keys_, 0);
  } else if (!script_) {
    read_console(keys_, 0);
  }
}

bool Session::kbhit() {
  load_script();
  poll_events();
  // A closed window ends the program even when a script stands in for the keyboard.
  if (script_) return keys_.ended() || script_->kbhit();
  return keys_.waiting();
}

int Session::getch() {
  load_script();
  poll_events();
  if (script_) return keys_.ended() ? keycode::esc : script_->getch();
  while (!keys_.waiting()) {
    if (backend_) backend_->pump(keys_, -1);
    else read_console(keys_, -1);
  }
  return keys_.take();
}

void Session::delay(unsigned ms) {
  using clock = std::chrono::steady_clock;
  const auto wanted = std::chrono::milliseconds(ms);
  if (!backend_) {
    std::this_thread::sleep_for(wanted);
    return;
  }
  if (!backend_->shows_drawing()) return;
  const auto start = clock::now(), end = start + wanted;
  pacer_.flush(*backend_, screen);
  // In slices of at most a frame, so that what changes meanwhile (the cursor) is presented.
  for (auto now = start; now < end && backend_->shows_drawing(); now = clock::now()) {
    if (keys_.ended()) {  // input is over: the backend's wait would return at once
      std::this_thread::sleep_for(end - now);
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
    backend_->pump(keys_, static_cast<int>(std::min<decltype(left)>(left, 16)));
    pacer_.flush(*backend_, screen);
  }
  pacer_.waited(clock::now() - start);
}

void Session::tone(unsigned hz) {
  if (backend_) backend_->tone(hz);
}

}  // namespace wirekit::surface
