// The state behind the global graphics, console and keyboard calls: the screen (graphics pages
// and the text screen), the open backend, the pacer, snapshots, the key source and the console.
// Internal to the surface library.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "surface/session/backend.h"
#include "surface/session/open_backend.h"
#include "surface/session/console.h"
#include "surface/devices/keyscript.h"
#include "surface/devices/mouse.h"
#include "surface/devices/stream_capture.h"
#include "surface/devices/speaker_port.h"
#include "surface/session/interrupts.h"
#include "surface/session/pacer.h"
#include "surface/model/modes.h"
#include "surface/model/screen.h"
#include "surface/model/screen_text.h"
#include "surface/session/settings.h"
#include "surface/snapshot/snapshot.h"

namespace wirekit::surface {

class Session {
 public:
  // make_session's session, the one behind the global calls, is made with this tag.
  struct Global {};
  // A session starts in text mode.
  Session() { screen.show_text(true); }
  explicit Session(Global) : Session() { global_ = true; }
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Screen screen;
  TextStyle text_style;    // settextstyle, settextjustify, setusercharsize
  TextPainter text_painter;
  int result = 0;          // last error code, for graphresult
  std::string detail;      // what the last failure to open said, for grapherrormsg
  GraphMode graph_mode = detected_mode();  // the mode last opened or set
  Console console{*this};

  // initgraph: starts graphics on the open backend, or on the one the settings ask for; says
  // how that went.
  OpenedBackend::Outcome open();
  // Starts graphics on `backend` with `settings` (the seam that open and the tests use).
  void open(std::unique_ptr<Backend> backend, const Settings& settings,
            Pacer::Now now = Pacer::clock::now);
  // closegraph: the text screen shown again; the backend stays for the console when the
  // console uses it, and closes otherwise.
  void close();
  // Whether graphics are open (initgraph, and no closegraph since).
  bool is_open() const { return graphics_; }
  bool has_backend() const { return backend_ != nullptr; }
  // Opens the backend the settings ask for, when none is open; says how that went.
  OpenedBackend::Outcome open_backend();
  // The backend closed, as at the end of the program.
  void close_backend();

  // After a drawing call that touched `pixels` pixels. Inline: every drawing call but an
  // unpaced line passes here, and a backend that shows nothing (headless, or a window once
  // closed) costs only one test.
  void drew(std::size_t pixels) {
    if (global_ && streams_pending()) drain_streams();  // text written before it comes first
    if (!paced_ || frame_depth_ > 0) {
      if (hooked_) dispatch();  // a program's own handlers run at drawing too
      return;
    }
    if (backend_->shows_drawing()) {
      pacer_.drew(pixels, *backend_, screen, input());
      dispatch();
    } else {
      paced_ = false;
      refresh_unpaced();
    }
  }
  // The global session's screen while it is open and drawing on it goes unpaced (headless, a
  // window once closed, or inside a held frame); otherwise null. One load for the global line()
  // and putpixel().
  static Screen* unpaced_screen() { return unpaced_; }
  // The global session while it is open; otherwise null. One load for every global call.
  static Session* open_global() { return open_; }
  // Before the screen is cleared and when graphics close: what is shown, as it is shown.
  void snapshot();
  // Before a clearing: the same, unless the graphics screen shows nothing but its background
  // (no pixel drawn, no mouse cursor), which holds no picture to keep: so a program that clears
  // right after initgraph, as most do, starts its frames with its picture. A recording keeps
  // the same moments.
  void snapshot_before_clear();
  // After the console changed what is shown: presents when a frame is due.
  void shown_changed() {
    if (backend_) present_if_due();
  }

  bool kbhit();
  int getch();
  // Whether the open backend brings a keyboard (standard input is typed there), and whether
  // the keys have ended (the window closed, standard input or the key script used up).
  bool has_keyboard() const { return backend_ != nullptr && backend_->has_keyboard(); }
  bool input_ended() const {
    return buffer_.empty() && (keys_.ended() || (script_ && script_->used_up()));
  }
  // The next key without taking it (bioskey(1)): its first code, and its second (the scan
  // code) when the first is 0. False when no key waits.
  bool peek_key(int* first, int* second);
  // Waits `ms` milliseconds in the backend's event wait, presenting as it goes: real time in
  // the window and terminal (and without graphics), none headless or once the window closed.
  void delay(unsigned ms);
  // sound() and nosound(): the speaker's timer set to `hz` and let through (0: silence).
  void sound(unsigned hz);
  // A tone of `hz` of the session's own (the console's bell) where the backend can sound one;
  // 0 goes back to what the speaker sounds.
  void tone(unsigned hz);

  // Port input and output (inportb, outportb): the keyboard (0x60, 0x64), the timer's channel
  // 2 and the speaker (0x42, 0x43, 0x61), and the display's status (0x3DA, 0x3BA); other ports
  // read 0xFF and ignore what is written. Reading the keyboard outside a handler is a polling
  // point, and one step of the key script.
  std::uint8_t in_port(int port);
  void out_port(int port, std::uint8_t value);
  // After setvect: handlers of the program's run at drawing calls too.
  void vectors_changed();
  // Runs the interrupts that are due (the keyboard's codes, the timer's ticks).
  void dispatch();

  // Frames held whole (surface/frame.h): while one is open, nothing presents and nothing paces.
  // Nesting stops counting at deepest_frame, so that a program that never ends its frames
  // cannot run the count out of its int.
  static constexpr int deepest_frame = 65535;
  void begin_frame() {
    if (frame_depth_ < deepest_frame) ++frame_depth_;
    refresh_unpaced();
  }
  void end_frame();

 private:
  // Takes `backend` for the session: pacing, snapshots and scripts from `settings`.
  void attach(std::unique_ptr<Backend> backend, const Settings& settings, Pacer::Now now);
  void start_graphics();
  void load_script(const Settings& settings);
  void step_script();
  void deliver_script_key(const KeyScript::Key& key);
  void take_into_buffer();
  void apply_tone();
  static Pacer::clock::time_point program_now() { return Pacer::clock::now() + skipped_; }
  void load_mouse_script(const Settings& settings);
  void poll_events();
  void wait_for_key();
  void refresh_unpaced();
  // Where the backend's events go.
  Input input() { return {keys_, mouse_}; }
  // The pacer's presents, held while a frame is open; the blink as it stands now.
  void present_if_due() {
    if (frame_depth_ > 0) return;
    update_blink();
    pacer_.present_if_due(*backend_, screen, mouse_);
  }
  void flush() {
    if (frame_depth_ > 0) return;
    update_blink();
    pacer_.flush(*backend_, screen, mouse_);
  }
  void update_blink();
  // How long a wait for events may last before a present is due: the pacer's, or the next
  // change of the blink in text mode.
  int wait_ms();

  std::unique_ptr<Backend> backend_;
  bool graphics_ = false;
  bool paced_ = false;  // graphics are open and may still be shown drawing
  Pacer pacer_;
  std::optional<SnapshotWriter> snapshots_;  // kept for the run while its folder stays
  std::string snapshot_folder_;
  KeyQueue keys_;          // keys from the open backend, or from the console without one
  MouseDriver& mouse_ = mouse_driver();  // the process's one driver, behind interrupt 0x33
  std::optional<KeyScript> script_;
  bool script_loaded_ = false;
  // Keys taken from the keyboard or the script ahead of the program (bioskey(1), the script's
  // steps at the port): getch and kbhit see them first, as the BIOS's buffer.
  std::deque<int> buffer_;
  SpeakerPort speaker_;
  bool hooked_ = false;     // a handler of the program's is on the keyboard or timer
  bool retrace_ = false;    // the display's retrace bit, which toggles at each read
  // Time that delays skipped (headless): the timer's ticks count it as passed.
  static inline Pacer::clock::duration skipped_{};
  bool mouse_script_loaded_ = false;
  bool told_input_end_ = false;  // the line left open at the end of input has been ended
  int frame_depth_ = 0;
  bool global_ = false;
  bool recording_ = false;       // WIREKIT_RECORD: the backend records its presents
  bool emulated_clock_ = false;  // a headless recording: time moves only in waits
  Pacer::Now now_ = Pacer::clock::now;
  static inline constinit Screen* unpaced_ = nullptr;
  static inline constinit Session* open_ = nullptr;
};

// The one session, made on first use.
Session& make_session();
// Inline, as every global call starts here: a test of the guard, then the reference.
inline Session& session() {
  static Session& s = make_session();
  return s;
}

}  // namespace wirekit::surface
