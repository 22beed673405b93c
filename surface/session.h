// The state behind the global graphics and keyboard calls: the screen, the open backend, the
// pacer, snapshots and the key source. Internal to the surface library.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "surface/backend.h"
#include "surface/keyscript.h"
#include "surface/pacer.h"
#include "surface/screen.h"
#include "surface/screen_text.h"
#include "surface/snapshot.h"

namespace wirekit::surface {

class Session {
 public:
  Screen screen;
  TextStyle text_style;    // settextstyle, settextjustify, setusercharsize
  TextPainter text_painter;
  int result = 0;          // last error code, for graphresult
  std::string detail;      // what the last failure to open said, for grapherrormsg

  // Opens the backend that WIREKIT_SURFACE names (or the best available); returns the code.
  int open();
  void close();
  bool is_open() const { return backend_ != nullptr; }

  // After a drawing call that touched `pixels` pixels. Inline: every line passes here, and a
  // backend that shows nothing costs only the test.
  void drew(std::size_t pixels) {
    if (backend_ && backend_->shows_drawing()) pacer_.drew(pixels, *backend_, screen, keys_);
  }
  // Before the screen is cleared and when graphics close.
  void snapshot();

  bool kbhit();
  int getch();
  // Waits `ms` milliseconds in the backend's event wait, presenting as it goes: real time in
  // the window and terminal (and without graphics), none headless or once the window closed.
  void delay(unsigned ms);
  // A square wave of `hz` (0: silence) where the backend can sound one.
  void tone(unsigned hz);

 private:
  int open_backend();
  void load_script();
  void load_mouse_script();
  void poll_events();

  std::unique_ptr<Backend> backend_;
  Pacer pacer_;
  std::optional<SnapshotWriter> snapshots_;
  KeyQueue keys_;          // keys from the open backend, or from the console without one
  std::optional<KeyScript> script_;
  bool script_loaded_ = false;
  bool mouse_script_loaded_ = false;
};

Session& session();

}  // namespace wirekit::surface
