// The graphics session: the backend the settings choose, pacing, snapshots, the key and mouse
// scripts, and delays.
#include "surface/session/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include "surface/devices/key_reader.h"
#include "surface/devices/mouse.h"
#include "surface/devices/stream_capture.h"
#include "surface/session/console_streams.h"
#include "surface/session/recorder.h"

namespace wirekit::surface {
namespace {

// Ends the line that the program's last output left open, where the real standard output is a
// terminal: the shell's prompt would otherwise follow the program's on the same line.
void end_terminal_line() {
  std::fflush(stdout);
  const int out = real_descriptor(STDOUT_FILENO);
  if (isatty(out) != 1) return;
  while (write(out, "\n", 1) < 0 && errno == EINTR) {
  }
}

const char* program_title() {
#if defined(__GLIBC__)
  return program_invocation_short_name;
#else
  return "wirekit";
#endif
}

// A program that ends (returns from main, calls exit, fails an assertion) with graphics still
// open leaves its last screen in the snapshots, as closegraph would; one in text mode its text
// screen, if it changed since its last frame. The backend then closes, as at closegraph.
void at_exit() {
  drain_streams();  // the program's last words are on the last screen
  Session& s = session();
  if (s.is_open()) s.snapshot();
  else s.console.snapshot_if_changed();
  s.close_backend();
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
  if (global_) drain_streams();  // what was written before belongs to the screen before
  if (is_open()) {
    screen.reset();
    text_style = {};
    return Opened::opened;
  }
  // A backend that only graphics used is opened afresh, with the settings as they are now.
  if (backend_ && !console.in_use()) close_backend();
  const Opened outcome = open_backend();
  if (outcome == Opened::opened) start_graphics();
  return outcome;
}

OpenedBackend::Outcome Session::open_backend() {
  using Opened = OpenedBackend::Outcome;
  if (backend_) return Opened::opened;
  detail.clear();
  const Settings settings = read_settings();
  report_warnings(settings.warnings);
  OpenedBackend opened = wirekit::surface::open_backend(settings, program_title());
  if (opened.outcome == Opened::opened) {
    attach(std::move(opened.backend), settings, Pacer::clock::now);
  } else {
    detail = open_failure(opened, settings);
  }
  // With nothing to show them, the standard streams are the real ones again, so that the
  // program's messages reach the user as written and no key is waited for in vain.
  if (opened.outcome != Opened::opened && global_) release_console_streams();
  return opened.outcome;
}

void Session::open(std::unique_ptr<Backend> backend, const Settings& settings, Pacer::Now now) {
  if (backend_) close_backend();
  attach(std::move(backend), settings, now);
  start_graphics();
}

void Session::attach(std::unique_ptr<Backend> backend, const Settings& settings, Pacer::Now now) {
  recording_ = !settings.record.empty() && backend != nullptr;
  if (recording_) {
    backend = record_into(std::move(backend), settings.record, settings.keys.has_value());
    now = clock_for(*backend, now);
  }
  emulated_clock_ = now != Pacer::clock::now && recording_;
  now_ = now;
  backend_ = std::move(backend);
  pacer_ = Pacer(settings.speed, now);
  // One writer for the run while the folder stays, so that frames never replace one another.
  if (settings.snapshot.empty()) {
    snapshots_.reset();
  } else if (!snapshots_ || settings.snapshot != snapshot_folder_) {
    snapshots_.emplace(settings.snapshot);
  }
  snapshot_folder_ = settings.snapshot;
  keys_ = KeyQueue{};
  console.attached();
  load_script(settings);
  load_mouse_script(settings);
  // Registered after the driver exists, so that it runs while the driver is still alive.
  static const bool exit_handler = std::atexit(at_exit) == 0;
  (void)exit_handler;
}

// Graphics take the screen: the text screen's last picture is kept first, and the graphics
// cursor starts at the top left.
void Session::start_graphics() {
  if (screen.shows_text()) console.snapshot_if_changed();
  graphics_ = true;
  paced_ = backend_->shows_drawing();
  frame_depth_ = 0;
  screen.show_text(false);
  screen.reset();
  text_style = {};
  console.graphics_started();
  mouse_.set_present(backend_->has_mouse() || mouse_.scripted());
  refresh_unpaced();
  if (global_) console_shown(true);
}

void Session::close() {
  if (!is_open()) return;
  if (global_) drain_streams();
  snapshot();
  // A backend only graphics used closes on their last picture.
  const bool keep = console.in_use();
  if (!keep) close_backend();
  graphics_ = false;
  paced_ = false;
  frame_depth_ = 0;
  mouse_.set_present(false);
  screen.show_text(true);
  console.blink_start = Pacer::clock::now();
  console.graphics_started();
  refresh_unpaced();
  if (keep) flush();
}

void Session::close_backend() {
  if (!backend_) return;
  if (frame_depth_ == 0) pacer_.flush(*backend_, screen, mouse_);
  backend_->close();
  backend_.reset();
  graphics_ = false;
  paced_ = false;
  keys_ = KeyQueue{};
  frame_depth_ = 0;
  refresh_unpaced();
  if (global_) console_shown(false);
}

void Session::end_frame() {
  if (frame_depth_ == 0 || --frame_depth_ > 0) return;
  refresh_unpaced();
  if (backend_) flush();
}

void Session::snapshot_before_clear() {
  if (!snapshots_ && !recording_) return;
  if (!screen.shows_text() && !mouse_driver().visible()) {
    const auto shown = screen.shown_pixels();
    if (std::all_of(shown.begin(), shown.end(), [](std::uint8_t p) { return p == 0; })) return;
  }
  snapshot();
}

void Session::update_blink() {
  if (screen.shows_text()) screen.set_blink(blink_phase(Pacer::clock::now() - console.blink_start));
}

int Session::wait_ms() {
  int ms = pacer_.ms_until_due(screen, mouse_);
  if (!screen.shows_text() || !text_blinks(screen.text())) return ms;
  const auto left = until_blink_changes(Pacer::clock::now() - console.blink_start);
  const int blink = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  return ms < 0 ? blink : std::min(ms, blink);
}

// The screen as shown (the text screen in its still phase), the mouse cursor included; a
// recording shows the same moment.
void Session::snapshot() {
  if (!snapshots_ && !recording_) return;
  if (global_) drain_streams();
  if (recording_ && backend_ && frame_depth_ == 0) {
    keep_next_present(*backend_);
    pacer_.flush(*backend_, screen, mouse_);
  }
  if (!snapshots_) return;
  Image frame = capture(screen);
  mouse_.draw_cursor(screen, frame.rgb);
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
  // Its problems are among the settings' warnings.
  if (settings.mouse) mouse_.use_script(MouseScript(*settings.mouse));
}

// With a script, only an interactive backend is asked for events: a closed window still ends
// the program, while standard input is left alone. A polling program sees presents at the
// frame rate, not one per poll, so that drawing between polls is seen at any speed.
void Session::poll_events() {
  if (global_) drain_streams();
  if (!script_loaded_) {
    const Settings settings = read_settings();
    report_warnings(settings.warnings);
    load_script(settings);
  }
  if (backend_) {
    present_if_due();
    if (!script_ || (backend_->shows_drawing() && !emulated_clock_)) backend_->pump(input(), 0);
  } else if (!script_) {
    read_console(console.standard_input(), keys_, 0);
  }
}

// Blocks until a key waits, presenting what changes meanwhile (the mouse cursor) at the frame
// rate and otherwise sleeping in the backend's event wait.
void Session::wait_for_key() {
  if (backend_) flush();
  while (!keys_.waiting()) {
    if (!backend_) {
      read_console(console.standard_input(), keys_, -1);
      continue;
    }
    backend_->pump(input(), wait_ms());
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
  // With nothing shown, the first wait that meets the end of input ends the line the
  // program's prompt ("Press any key to halt:") left open, as the program goes on to end.
  if (!backend_ && keys_.ended() && !told_input_end_) {
    told_input_end_ = true;
    end_terminal_line();
  }
  return keys_.take();
}

void Session::delay(unsigned ms) {
  if (global_) drain_streams();
  const auto wanted = std::chrono::milliseconds(ms);
  if (!backend_) {
    std::this_thread::sleep_for(wanted);
    return;
  }
  if (!backend_->shows_drawing()) return;
  const auto start = now_(), end = start + wanted;
  flush();
  // In slices of at most a frame, so that what changes meanwhile (the cursor) is presented.
  for (auto now = start; now < end && backend_->shows_drawing(); now = now_()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
    if (keys_.ended() && !emulated_clock_) {  // input is over: the backend's wait would return at once
      std::this_thread::sleep_for(end - now);
      break;
    }
    backend_->pump(input(), static_cast<int>(std::min<decltype(left)>(left, 16)));
    flush();
  }
  pacer_.waited(now_() - start);
}

void Session::tone(unsigned hz) {
  if (backend_) backend_->tone(hz);
}

}  // namespace wirekit::surface
