// The web backend (WebAssembly in a page): the screen put on the page's canvas, keys and the
// pointer from the canvas's events. The program's blocking loops run on the page's thread
// through Asyncify, so every wait here hands the thread back to the browser.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "surface/session/backend.h"
#include "surface/devices/mouse.h"
#include "surface/model/screen.h"
#include "surface/backends/web/web_keys.h"

// The page side lives in web/wirekit.js as Module.wirekit; these calls are thin steps onto it.
EM_JS(void, wk_put_frame, (const std::uint8_t* rgba, int width, int height), {
  Module.wirekit.putFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// The next key event: its name into `name` and its place into `code`; -1 for none, otherwise
// 1 when Ctrl was held and 2 for a release.
EM_JS(int, wk_next_key, (char* name, int size, char* code, int code_size), {
  const key = Module.wirekit.nextKey();
  if (key === null) return -1;
  stringToUTF8(key.key, name, size);
  stringToUTF8(key.code, code, code_size);
  return (key.ctrl ? 1 : 0) | (key.up ? 2 : 0);
});
// Where the pointer is in screen pixels, if it moved since the last call.
EM_JS(int, wk_pointer, (int* xy), {
  const p = Module.wirekit.takePointer();
  if (p === null) return 0;
  HEAP32[xy >> 2] = p.x;
  HEAP32[(xy >> 2) + 1] = p.y;
  return 1;
});
EM_JS(void, wk_set_waiting, (int waiting), { Module.wirekit.setWaiting(waiting !== 0); });
EM_JS(void, wk_set_cursor_hidden, (int hidden), { Module.wirekit.setCursorHidden(hidden !== 0); });
// Whether the program may sleep here (web/main.post.js): not while it exits.
EM_JS(int, wk_may_sleep, (), { return Module.wirekitMaySleep() ? 1 : 0; });
// Resolves at the next key or pointer event, or after `ms` milliseconds (-1: no limit).
EM_ASYNC_JS(void, wk_wait, (int ms), { await Module.wirekit.wait(ms); });
// One turn of the browser's event loop, much cheaper than a timer of 0.
EM_ASYNC_JS(void, wk_yield, (), { await Module.wirekit.yieldOnce(); });

namespace wirekit::surface {
namespace {

using clock = std::chrono::steady_clock;
// The browser gets its thread back at least this often while the program runs without waiting.
constexpr auto yield_interval = std::chrono::milliseconds(16);

class Web final : public Backend {
 public:
  Web() : rgba_(Screen::rgba_bytes) {}

  void present(const Screen& screen, const MouseDriver& mouse) override {
    last_ = &screen;
    show(mouse);
    yield_if_due();
  }

  void pump(Input input, int timeout_ms) override {
    if (timeout_ms == 0) {
      yield_if_due();
      take_events(input);
    } else if (timeout_ms > 0) {
      if (!take_events(input)) wait(timeout_ms, input);
    } else {
      // No limit: until a key comes (the pointer may move meanwhile); the page says so.
      take_events(input);
      if (input.keys.waiting()) return;
      wk_set_waiting(1);
      while (!input.keys.waiting()) wait(-1, input);
      wk_set_waiting(0);
    }
  }

  void close() override {
    wk_set_waiting(0);
    wk_set_cursor_hidden(0);
  }

  bool shows_drawing() const override { return true; }
  bool has_mouse() const override { return true; }

 private:
  // The last screen presented, with the driver's cursor over it, onto the canvas.
  void show(const MouseDriver& mouse) {
    if (last_ == nullptr) return;
    last_->resolve_rgba(rgba_);
    mouse.draw_cursor(*last_, rgba_, 4);
    wk_put_frame(rgba_.data(), last_->shown_width(), last_->shown_height());
    wk_set_cursor_hidden(mouse.visible() ? 1 : 0);
  }

  // While the program exits, nothing can be waited for: no key can come any more.
  void wait(int ms, Input input) {
    if (wk_may_sleep() == 0) {
      take_events(input);
      if (ms < 0 && !input.keys.waiting()) input.keys.end();
      return;
    }
    wk_wait(ms);
    last_yield_ = clock::now();
    take_events(input);
  }

  void yield_if_due() {
    const auto now = clock::now();
    if (now - last_yield_ < yield_interval || wk_may_sleep() == 0) return;
    wk_yield();
    last_yield_ = clock::now();
  }

  // Keys into the queue and the pointer into the mouse driver; true if anything came.
  bool take_events(Input input) {
    bool got = false;
    char name[32], place[32];
    for (int flags; (flags = wk_next_key(name, sizeof name, place, sizeof place)) >= 0;) {
      const int scan = web_scan_code(place);
      if ((flags & 2) != 0) {
        if (scan != 0) input.keys.release(scan);
        continue;
      }
      if (scan != 0) input.keys.press(scan);
      for (int code : web_console_codes(name, (flags & 1) != 0)) input.keys.push(code);
      got = true;
    }
    int xy[2] = {0, 0};
    if (wk_pointer(xy) != 0) {
      const std::uint64_t before = input.mouse.generation();
      input.mouse.pointer_moved(xy[0], xy[1]);
      if (input.mouse.generation() != before) show(input.mouse);  // the cursor follows at once
      got = true;
    }
    return got;
  }

  std::vector<std::uint8_t> rgba_;
  const Screen* last_ = nullptr;
  clock::time_point last_yield_ = clock::now();
};

}  // namespace

const bool web_built = true;

bool web_available(const Settings&, std::string*) { return true; }

std::unique_ptr<Backend> open_web(const char*, const Settings&, std::string*) {
  return std::make_unique<Web>();
}

}  // namespace wirekit::surface
