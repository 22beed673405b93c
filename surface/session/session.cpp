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
#include "surface/devices/scancodes.h"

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
  if (!global_) return;
  unpaced_ = nullptr;
  open_ = nullptr;
}

// Lines skip the session while drawing goes unpaced, unless a handler of the program's must
// run at drawing calls.
void Session::refresh_unpaced() {
  if (!global_) return;
  unpaced_ = is_open() && (!paced_ || frame_depth_ > 0) && !hooked_ ? &screen : nullptr;
  open_ = is_open() ? this : nullptr;
}

void Session::vectors_changed() {
  hooked_ = interrupts().hooked();
  refresh_unpaced();
  dispatch();  // a timer handler counts its ticks from now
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
  speaker_.nosound();  // closegraph ends the sound
  apply_tone();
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
  dispatch();
}

void Session::dispatch() {
  Interrupts& irq = interrupts();
  // The script's keys reach the port at its own steps; a keyboard it stands in for does not.
  for (int code; (code = keys_.take_scan()) >= 0;)
    if (!script_) irq.key_code(code);
  irq.poll(program_now);
}

// Keys of the script go down and up on the keyboard port, and into the buffer for getch.
void Session::deliver_script_key(const KeyScript::Key& key) {
  if (key.size == 0) return;
  for (int i = 0; i < key.size; ++i) buffer_.push_back(key.codes[std::size_t(i)]);
  const int scan = key.codes[0] == 0 ? scancode::of_extended(key.codes[1])
                                     : scancode::of_character(key.codes[0]);
  if (scan == 0) return;
  interrupts().key_code(scan);
  interrupts().key_code(scan | scancode::release_bit);
}

// One step of the key script, for a program that reads keys at the port or in its own handler
// rather than with kbhit: a count waits a step, a key is pressed and released. The buffer holds
// a few keys, as the BIOS's did; past that the script waits.
void Session::step_script() {
  constexpr std::size_t buffer_size = 32;
  if (!script_ || buffer_.size() >= buffer_size) return;
  deliver_script_key(keys_.ended() ? KeyScript::Key{{keycode::esc, 0}, 1} : script_->step());
}

// The next key, whole, from the script or the keyboard into the buffer.
void Session::take_into_buffer() {
  if (script_) {
    deliver_script_key(keys_.ended() ? KeyScript::Key{{keycode::esc, 0}, 1} : script_->take_key());
    return;
  }
  wait_for_key();
  const int first = keys_.take();
  buffer_.push_back(first);
  if (first == 0 && keys_.waiting()) buffer_.push_back(keys_.take());
}

// Blocks until a key waits, presenting what changes meanwhile (the mouse cursor) at the frame
// rate and otherwise sleeping in the backend's event wait.
void Session::wait_for_key() {
  if (backend_) flush();
  while (!keys_.waiting()) {
    // A timer handler's ticks wake the wait too.
    const int tick = interrupts().ms_until_tick(program_now());
    if (!backend_) {
      read_console(console.standard_input(), keys_, tick);
      dispatch();
      continue;
    }
    const int due = wait_ms();
    backend_->pump(input(), tick < 0 ? due : due < 0 ? tick : std::min(due, tick));
    present_if_due();
    dispatch();
  }
}

bool Session::kbhit() {
  poll_events();
  if (!buffer_.empty()) return true;
  if (!script_) return keys_.waiting();
  // A closed window ends the program even when a script stands in for the keyboard.
  if (keys_.ended()) return true;
  if (!interrupts().keyboard_hooked()) return script_->kbhit();
  step_script();
  dispatch();
  return !buffer_.empty();
}

int Session::getch() {
  poll_events();
  if (buffer_.empty()) {
    if (!script_) {
      wait_for_key();
      // With nothing shown, the first wait that meets the end of input ends the line the
      // program's prompt ("Press any key to halt:") left open, as the program goes on to end.
      if (!backend_ && keys_.ended() && !told_input_end_) {
        told_input_end_ = true;
        end_terminal_line();
      }
      return keys_.take();
    }
    take_into_buffer();
    dispatch();
  }
  const int key = buffer_.front();
  buffer_.pop_front();
  return key;
}

bool Session::peek_key(int* first, int* second) {
  if (!kbhit()) return false;
  if (buffer_.empty()) take_into_buffer();
  *first = buffer_.front();
  *second = *first == 0 && buffer_.size() > 1 ? buffer_[1] : 0;
  return true;
}

void Session::delay(unsigned ms) {
  if (global_) drain_streams();
  const auto wanted = std::chrono::milliseconds(ms);
  // A program with its own keyboard handler takes the script's keys at its delays.
  if (interrupts().keyboard_hooked()) step_script();
  if (!backend_) {
    // In slices of a timer tick while a handler waits for the ticks.
    using clock = Pacer::clock;
    const clock::duration slice = hooked_ ? std::chrono::milliseconds(55) : wanted;
    for (auto now = clock::now(), end = now + wanted; now < end; now = clock::now()) {
      std::this_thread::sleep_for(std::min<clock::duration>(end - now, slice));
      dispatch();
    }
    return;
  }
  if (!backend_->shows_drawing()) {
    skipped_ += wanted;  // no time passes, but the timer's ticks count it
    dispatch();
    return;
  }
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
    dispatch();
  }
  pacer_.waited(now_() - start);
}

void Session::sound(unsigned hz) {
  if (hz == 0) speaker_.nosound();
  else speaker_.sound(hz);
  apply_tone();
}

void Session::tone(unsigned hz) {
  if (backend_) backend_->tone(hz != 0 ? hz : speaker_.frequency());
}

void Session::apply_tone() { tone(0); }

}  // namespace wirekit::surface
