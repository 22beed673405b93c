// The window backend on SDL2: the 640x480 screen scaled to the window (integer factors when it
// fits, aspect kept, letterboxed), keys from the keyboard, and closing the window as Esc.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "surface/backend.h"
#include "surface/screen.h"
#include "surface/keys.h"
#include "surface/mouse.h"
#include "surface/tone.h"

namespace wirekit::surface {
namespace {

// The console codes of a key that SDL_TEXTINPUT does not deliver; none for the others.
std::vector<int> console_codes(SDL_Keycode sym, Uint16 mod) {
  namespace k = keycode;
  switch (sym) {
    case SDLK_ESCAPE: return {k::esc};
    case SDLK_RETURN: case SDLK_KP_ENTER: return {k::enter};
    case SDLK_BACKSPACE: return {k::backspace};
    case SDLK_TAB: return {k::tab};
    case SDLK_UP: return {0, k::up};
    case SDLK_DOWN: return {0, k::down};
    case SDLK_LEFT: return {0, k::left};
    case SDLK_RIGHT: return {0, k::right};
    case SDLK_HOME: return {0, k::home};
    case SDLK_END: return {0, k::end};
    case SDLK_PAGEUP: return {0, k::page_up};
    case SDLK_PAGEDOWN: return {0, k::page_down};
    case SDLK_INSERT: return {0, k::insert};
    case SDLK_DELETE: return {0, k::del};
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return {0, k::f1 + (sym - SDLK_F1)};
  if ((mod & KMOD_CTRL) != 0 && sym >= SDLK_a && sym <= SDLK_z) return {sym - SDLK_a + 1};
  return {};
}

// The driver's number of an SDL button (0 left, 1 right, 2 middle), -1 for the others.
int driver_button(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Largest integer multiple of 640x480 that fits in most of the usable desktop, at least 1.
int default_factor() {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int fx = usable.w * 9 / 10 / Screen::width, fy = usable.h * 9 / 10 / Screen::height;
  return std::max(1, std::min(fx, fy));
}

class Window final : public Backend {
 public:
  bool open(const char* title, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error);
    video_ = true;
    const int f = default_factor();
    // Hidden until the renderer exists: an OpenGL renderer makes SDL destroy and re-create the
    // window, which would otherwise appear, vanish and appear again under a new id.
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               Screen::width * f, Screen::height * f,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return fail(error);
    SDL_SetWindowMinimumSize(window_, Screen::width / 4, Screen::height / 4);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return fail(error);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // 32-bit RGBA: SDL's OpenGL renderer takes it as it is, while an RGB24 frame is converted
    // at every update (about twice the processor time per present).
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 Screen::width, Screen::height);
    if (texture_ == nullptr) return fail(error);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    frame_.assign(Screen::rgba_bytes, 0);
    shown_.assign(Screen::rgba_bytes, 0);
    show();
    return true;
  }

  ~Window() override { close(); }

  void present(const Screen& screen) override {
    if (window_ == nullptr || closed_) return;
    last_ = &screen;
    screen.resolve_rgba(frame_);
    show_cursor();
  }

  bool has_mouse() const override { return true; }
  void tone(unsigned hz) override { speaker_.play(hz); }

  void pump(KeyQueue& keys, int timeout_ms) override {
    if (window_ == nullptr) return;
    SDL_Event e;
    bool got = timeout_ms < 0    ? SDL_WaitEvent(&e) != 0
               : timeout_ms == 0 ? SDL_PollEvent(&e) != 0
                                 : SDL_WaitEventTimeout(&e, timeout_ms) != 0;
    while (got) {
      handle(e, keys);
      got = SDL_PollEvent(&e) != 0;
    }
  }

  void close() override {
    speaker_.close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    // SDL_Quit also lets go of what SDL keeps beyond its subsystems (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // Once the window is closed the rest of the program runs unseen and unpaced.
  bool shows_drawing() const override { return !closed_; }

 private:
  bool fail(std::string* error) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }

  // The largest rectangle of the right aspect in the renderer's pixels: integer factors when
  // the window holds at least one whole screen, a fractional one below that.
  SDL_Rect picture_rect() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    double scale = std::min(double(w) / Screen::width, double(h) / Screen::height);
    if (scale >= 1) scale = static_cast<int>(scale);
    const int dw = std::max(1, static_cast<int>(Screen::width * scale));
    const int dh = std::max(1, static_cast<int>(Screen::height * scale));
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
  }

  // Window coordinates (points) per renderer pixel, for HiDPI displays.
  double points_per_pixel() const {
    int ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    return rw > 0 ? double(ww) / rw : 1.0;
  }

  // The program's frame with the driver's cursor over it; the system pointer is hidden while
  // the driver's cursor shows, and follows the program's moves of it.
  void show_cursor() {
    const MouseDriver& mouse = mouse_driver();
    shown_ = frame_;
    if (last_ != nullptr) mouse.draw_cursor(*last_, shown_, 4);
    SDL_ShowCursor(mouse.visible() ? SDL_DISABLE : SDL_ENABLE);
    if (mouse.present() && mouse.program_moves() != program_moves_) {
      program_moves_ = mouse.program_moves();
      const SDL_Rect r = picture_rect();
      const double k = points_per_pixel();
      SDL_WarpMouseInWindow(window_, int((r.x + (mouse.x() + 0.5) * r.w / Screen::width) * k),
                            int((r.y + (mouse.y() + 0.5) * r.h / Screen::height) * k));
    }
    SDL_UpdateTexture(texture_, nullptr, shown_.data(), Screen::width * 4);
    show();
  }

  void pointer_moved(int wx, int wy) {
    const SDL_Rect r = picture_rect();
    const double k = points_per_pixel();
    const double px = wx / k, py = wy / k;
    const int x = static_cast<int>(std::floor((px - r.x) * Screen::width / r.w));
    const int y = static_cast<int>(std::floor((py - r.y) * Screen::height / r.h));
    mouse_driver().pointer_moved(x, y);
    show_cursor();
  }

  void show() {
    const SDL_Rect dst = picture_rect();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  void handle(const SDL_Event& e, KeyQueue& keys) {
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
      closed_ = true;
      SDL_HideWindow(window_);
      keys.end();
    } else if (e.type == SDL_WINDOWEVENT && !closed_) {
      show();  // exposed or resized: the last frame again, at the new scale
    } else if (e.type == SDL_TEXTINPUT) {
      for (const char* c = e.text.text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x80) keys.push(byte);  // the console keyboard has no other characters
      }
    } else if (e.type == SDL_KEYDOWN) {
      for (int code : console_codes(e.key.keysym.sym, e.key.keysym.mod)) keys.push(code);
    } else if (e.type == SDL_MOUSEMOTION && !closed_) {
      pointer_moved(e.motion.x, e.motion.y);
    } else if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && !closed_) {
      pointer_moved(e.button.x, e.button.y);  // pressed where it is now
      mouse_driver().button_changed(driver_button(e.button.button),
                                    e.type == SDL_MOUSEBUTTONDOWN);
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint8_t> frame_;   // the program's pixels, resolved
  std::vector<std::uint8_t> shown_;   // with the mouse cursor over them
  const Screen* last_ = nullptr;
  Speaker speaker_;
  std::uint64_t program_moves_ = 0;
  bool video_ = false;
  bool closed_ = false;
};

}  // namespace

bool window_available() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
         std::getenv("SDL_VIDEODRIVER") != nullptr;
}

std::unique_ptr<Backend> open_window(const char* title, std::string* error) {
  auto w = std::make_unique<Window>();
  if (!w->open(title, error)) return nullptr;
  return w;
}

}  // namespace wirekit::surface
