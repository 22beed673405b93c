// The graphics session: the backend the settings choose, pacing, snapshots, the key and mouse
// scripts, and delays.
#include "surface/session/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "surface/devices/key_reader.h"
#include "surface/session/host_text.h"
#include "surface/devices/mouse.h"

namespace wirekit::surface {
namespace {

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

Session& make_session() {
  static Session s{Session::Global{}};
  return s;
}

Session::~Session() {
  if (global_) unpaced_ = nullptr;
}

void Session::refresh_unpaced() {
  if (global_) unpaced_ = is_open() && (!paced_ || frame_depth_ > 0) ? &screen : nullptr;
}

OpenedBackend::Outcome Session::open() {
  using Opened = OpenedBackend::Outcome;
  if (is_open()) {
    screen.reset();
    text_style = {};
    return Opened::opened;
  }
  detail.clear();
  const Settings settings = read_settings();
  report_warnings(settings.warnings);
  OpenedBackend opened = open_backend(settings, program_title());
  if (opened.outcome == Opened::opened) {
    open(std::move(opened.backend), settings);
  } else {
    detail = open_failure(opened, settings);
  }
  return opened.outcome;
}

void Session::open(std::unique_ptr<Backend> backend, const Settings& settings, Pacer::Now now) {
  backend_ = std::move(backend);
  paced_ = backend_ != nullptr && backend_->shows_drawing();
  pacer_ = Pacer(settings.speed, now);
  snapshots_.reset();
  if (!settings.snapshot.empty()) snapshots_.emplace(settings.snapshot);
  keys_ = KeyQueue{};
  load_script(settings);
  load_mouse_script(settings);
  mouse_driver().set_present(backend_->has_mouse() || mouse_driver().scripted());
  // Registered after the driver exists, so that it runs while the driver is still alive.
  static const bool exit_snapshot = std::atexit(snapshot_at_exit) == 0;
  (void)exit_snapshot;
  screen.reset();
  text_style = {};
  refresh_unpaced();
}

void Session::close() {
  if (!is_open()) return;
  snapshot();
  pacer_.flush(*backend_, screen);
  backend_->close();
  backend_.reset();
  paced_ = false;
  mouse_driver().set_present(false);
  snapshots_.reset();
  keys_ = KeyQueue{};
  frame_depth_ = 0;
  refresh_unpaced();
}

void Session::end_frame() {
  if (frame_depth_ == 0 || --frame_depth_ > 0) return;
  refresh_unpaced();
  if (backend_) flush();
}

void Session::snapshot_before_clear() {
  if (!snapshots_) return;
  const auto shown = screen.shown_pixels();
  const bool blank =
      std::all_of(shown.begin(), shown.end(), [](std::uint8_t p) { return p == 0; });
  if (!blank || mouse_driver().visible()) snapshot();
}

// The screen as shown, the mouse cursor included.
void Session::snapshot() {
  if (!snapshots_) return;
  Image frame = capture(screen);
  mouse_driver().draw_cursor(screen, frame.rgb);
  snapshots_->take(frame);
}

// The script of the first settings read, kept for the life of the process, so that a program
// that opens graphics twice goes on where its script was.
void Session::load_script(const Settings& settings) {
  if (script_loaded_) return;
  script_loaded_ = true;
  if (settings.keys) script_.emplace(*settings.keys);
}

// Once per process, as the key script: a run with a mouse script has a mouse in any backend.
void Session::load_mouse_script(const Settings& settings) {
  if (mouse_script_loaded_) return;
  mouse_script_loaded_ = true;
  if (!settings.mouse) return;
  std::vector<std::string> problems;
  MouseScript script(*settings.mouse, &problems);
  std::fputs(describe_problems("WIREKIT_MOUSE", problems).c_str(), stderr);
  mouse_driver().use_script(std::move(script));
}

// With a script, only an interactive backend is asked for events: a closed window still ends
// the program, while standard input is left alone. A polling program sees presents at the
// frame rate, not one per poll, so that drawing between polls is seen at any speed.
void Session::poll_events() {
  if (!script_loaded_) {
    const Settings settings = read_settings();
    report_warnings(settings.warnings);
    load_script(settings);
  }
  if (backend_) {
    present_if_due();
    if (!script_ || backend_->shows_drawing()) backend_->pump(keys_, 0);
  } else if (!script_) {
    read_console(keys_, 0);
  }
}

// Blocks until a key waits, presenting what changes meanwhile (the mouse cursor) at the frame
// rate and otherwise sleeping in the backend's event wait.
void Session::wait_for_key() {
  if (backend_) flush();
  while (!keys_.waiting()) {
    if (!backend_) {
      read_console(keys_, -1);
      continue;
    }
    backend_->pump(keys_, pacer_.ms_until_due(screen));
    present_if_due();
  }
}

bool Session::kbhit() {
  poll_events();
  // A closed window ends the program even when a script stands in for the keyboard.
  if (script_) return keys_.ended() || script_->kbhit();
  return keys_.waiting();
}

int Session::getch() {
  poll_events();
  if (script_) return keys_.ended() ? keycode::esc : script_->getch();
  wait_for_key();
  // Without graphics, the first wait that meets the end of input ends the line the program's
  // prompt left open, as the program goes on to end.
  if (!backend_ && keys_.ended() && !told_input_end_) {
    told_input_end_ = true;
    end_host_line();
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
  flush();
  // In slices of at most a frame, so that what changes meanwhile (the cursor) is presented.
  for (auto now = start; now < end && backend_->shows_drawing(); now = clock::now()) {
    if (keys_.ended()) {  // input is over: the backend's wait would return at once
      std::this_thread::sleep_for(end - now);
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
    backend_->pump(keys_, static_cast<int>(std::min<decltype(left)>(left, 16)));
    flush();
  }
  pacer_.waited(clock::now() - start);
}

void Session::tone(unsigned hz) {
  if (backend_) backend_->tone(hz);
}

}  // namespace wirekit::surface
