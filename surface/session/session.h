// The state behind the global graphics and keyboard calls: the screen, the open backend, the
// pacer, snapshots and the key source. Internal to the surface library.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "surface/session/backend.h"
#include "surface/session/open_backend.h"
#include "surface/devices/keyscript.h"
#include "surface/session/pacer.h"
#include "surface/model/screen.h"
#include "surface/model/screen_text.h"
#include "surface/session/settings.h"
#include "surface/snapshot/snapshot.h"

namespace wirekit::surface {

class Session {
 public:
  // make_session's session, the one behind the global calls, is made with this tag.
  struct Global {};
  Session() = default;
  explicit Session(Global) : global_(true) {}
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Screen screen;
  TextStyle text_style;    // settextstyle, settextjustify, setusercharsize
  TextPainter text_painter;
  int result = 0;          // last error code, for graphresult
  std::string detail;      // what the last failure to open said, for grapherrormsg

  // Reads the settings and opens the backend they ask for; says how that went.
  OpenedBackend::Outcome open();
  // Starts graphics on `backend` with `settings` (the seam that open and the tests use).
  void open(std::unique_ptr<Backend> backend, const Settings& settings,
            Pacer::Now now = Pacer::clock::now);
  void close();
  bool is_open() const { return backend_ != nullptr; }

  // After a drawing call that touched `pixels` pixels. Inline: every drawing call but an
  // unpaced line passes here, and a backend that shows nothing (headless, or a window once
  // closed) costs only one test.
  void drew(std::size_t pixels) {
    if (!paced_ || frame_depth_ > 0) return;
    if (backend_->shows_drawing()) {
      pacer_.drew(pixels, *backend_, screen, keys_);
    } else {
      paced_ = false;
      refresh_unpaced();
    }
  }
  // The global session's screen while it is open and drawing on it goes unpaced (headless, a
  // window once closed, or inside a held frame); otherwise null. One load for the global line().
  static Screen* unpaced_screen() { return unpaced_; }
  // Before the screen is cleared and when graphics close.
  void snapshot();
  // Before a clearing: the same, unless the screen shows nothing but its background (no pixel
  // drawn, no mouse cursor), which holds no picture to keep: so a program that clears right
  // after initgraph, as most do, starts its frames with its picture.
  void snapshot_before_clear();

  bool kbhit();
  int getch();
  // Waits `ms` milliseconds in the backend's event wait, presenting as it goes: real time in
  // the window and terminal (and without graphics), none headless or once the window closed.
  void delay(unsigned ms);
  // A square wave of `hz` (0: silence) where the backend can sound one.
  void tone(unsigned hz);

  // Frames held whole (surface/frame.h): while one is open, nothing presents and nothing paces.
  void begin_frame() {
    ++frame_depth_;
    refresh_unpaced();
  }
  void end_frame();

 private:
  void load_script(const Settings& settings);
  void load_mouse_script(const Settings& settings);
  void poll_events();
  void wait_for_key();
  void refresh_unpaced();
  // The pacer's presents, held while a frame is open.
  void present_if_due() {
    if (frame_depth_ == 0) pacer_.present_if_due(*backend_, screen);
  }
  void flush() {
    if (frame_depth_ == 0) pacer_.flush(*backend_, screen);
  }

  std::unique_ptr<Backend> backend_;
  bool paced_ = false;  // a backend is open and may still show drawing
  Pacer pacer_;
  std::optional<SnapshotWriter> snapshots_;
  KeyQueue keys_;          // keys from the open backend, or from the console without one
  std::optional<KeyScript> script_;
  bool script_loaded_ = false;
  bool mouse_script_loaded_ = false;
  bool told_input_end_ = false;  // the line left open at the end of input has been ended
  int frame_depth_ = 0;
  bool global_ = false;
  static inline constinit Screen* unpaced_ = nullptr;
};

// The one session, made on first use.
Session& make_session();
// Inline, as every global call starts here: a test of the guard, then the reference.
inline Session& session() {
  static Session& s = make_session();
  return s;
}

}  // namespace wirekit::surface
