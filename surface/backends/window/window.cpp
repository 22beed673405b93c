// The window backend on SDL2: the visual page, or the text screen, scaled to a 4:3 picture in
// the window (integer factors of 640x480 when they fit, letterboxed; a 640x350 or 640x200 page,
// or the 640x400 of text mode, is stretched down the picture as a monitor stretched it), keys
// from the keyboard, the pointer as the mouse, and closing the window as Esc. The arithmetic lives in window_layout, the key table in
// window_keys.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "surface/session/backend.h"
#include "surface/devices/mouse.h"
#include "surface/model/screen.h"
#include "surface/devices/tone.h"
#include "surface/backends/window/area_scale.h"
#include "surface/backends/window/window_keys.h"
#include "surface/backends/window/window_layout.h"

namespace wirekit::surface {
namespace {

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
  bool open(const char* title, const Settings& settings, std::string* error) {
    if (!open_video(settings, error)) return false;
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

  // The program's frame with the driver's cursor over it. The mouse cursor moves only here, so
  // pointer motion is shown at the pacer's frame rate however fast the events come.
  void present(const Screen& screen, const MouseDriver& mouse) override {
    if (window_ == nullptr || closed_) return;
    page_ = {screen.shown_width(), screen.shown_height()};
    screen.resolve_rgba(frame_);
    shown_ = frame_;
    mouse.draw_cursor(screen, shown_, 4);
    SDL_ShowCursor(mouse.visible() ? SDL_DISABLE : SDL_ENABLE);
    follow_program_moves(mouse);
    const SDL_Rect page{0, 0, page_.width, page_.height};
    SDL_UpdateTexture(texture_, &page, shown_.data(), page_.width * 4);
    show();
  }

  bool has_mouse() const override { return true; }
  void tone(unsigned hz) override { speaker_.play(hz); }

  void pump(Input input, int timeout_ms) override {
    if (window_ == nullptr) return;
    SDL_Event e;
    bool got = timeout_ms < 0    ? SDL_WaitEvent(&e) != 0
               : timeout_ms == 0 ? SDL_PollEvent(&e) != 0
                                 : SDL_WaitEventTimeout(&e, timeout_ms) != 0;
    while (got) {
      handle(e, input);
      got = SDL_PollEvent(&e) != 0;
    }
  }

  void close() override {
    speaker_.close();
    if (shrunk_texture_) SDL_DestroyTexture(shrunk_texture_);
    shrunk_texture_ = nullptr;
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
  // SDL's video on the first driver worth trying that connects; where SDL_VIDEODRIVER makes
  // the choice, SDL's, as long as it shows a window to someone.
  bool open_video(const Settings& settings, std::string* error) {
    if (settings.sdl_videodriver.empty()) {
      std::string why_none;
      for (const std::string& driver : video_drivers(settings, &why_none)) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
          video_ = true;
          return true;
        }
        why_none = no_display_answers(settings);
      }
      if (error) *error = why_none;
      close();
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error);
    video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || !counts_as_display(driver, settings.sdl_videodriver)) {
      if (error)
        *error = std::string("SDL_VIDEODRIVER gave SDL only its ") + (driver ? driver : "no") +
                 " video driver, whose window nobody sees";
      close();
      return false;
    }
    return true;
  }

  bool fail(std::string* error) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }

  WindowSize size() const {
    WindowSize s{0, 0, 0, 0};
    SDL_GetWindowSize(window_, &s.points_w, &s.points_h);
    SDL_GetRendererOutputSize(renderer_, &s.pixels_w, &s.pixels_h);
    return s;
  }

  // A move of the driver's cursor by the program takes the system pointer along.
  void follow_program_moves(const MouseDriver& mouse) {
    if (!mouse.present() || mouse.program_moves() == program_moves_) return;
    program_moves_ = mouse.program_moves();
    const WindowSize s = size();
    const Point target = point_over(s, {mouse.x(), mouse.y()}, page_);
    warp_echo_.warped(target, s.points_w, s.points_h);
    SDL_WarpMouseInWindow(window_, target.x, target.y);
  }

  // Every mouse event of the window: motion moves the driver's pointer (not the program's own
  // warps), buttons are pressed where the pointer is; the picture follows at the next present.
  void handle_mouse(const SDL_Event& e, MouseDriver& mouse) {
    if (e.type == SDL_MOUSEMOTION) {
      pointer_at({e.motion.x, e.motion.y}, mouse);
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      pointer_at({e.button.x, e.button.y}, mouse);
      mouse.button_changed(driver_button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
    }
  }

  void pointer_at(Point pointer, MouseDriver& mouse) {
    if (warp_echo_.is_echo(pointer)) return;
    const Point pixel = pixel_at(size(), pointer, page_);
    mouse.pointer_moved(pixel.x, pixel.y);
  }

  void show() {
    const Rect r = picture_rect(size().pixels_w, size().pixels_h);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (r.w < page_.width || r.h < page_.height) {
      show_shrunk(dst);
    } else {
      // The page fills the 4:3 picture, each axis by its own factor.
      const SDL_Rect page{0, 0, page_.width, page_.height};
      SDL_RenderCopy(renderer_, texture_, &page, &dst);
    }
    SDL_RenderPresent(renderer_);
  }

  // A picture smaller than the page: shrunk here by area, to a texture of its own size shown
  // pixel for pixel, as nearest-pixel scaling would drop whole rows and columns of thin lines.
  void show_shrunk(const SDL_Rect& dst) {
    area_scale(shown_, page_.width, page_.height, shrunk_, dst.w, dst.h);
    if (shrunk_texture_ == nullptr || shrunk_w_ != dst.w || shrunk_h_ != dst.h) {
      if (shrunk_texture_ != nullptr) SDL_DestroyTexture(shrunk_texture_);
      shrunk_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, dst.w, dst.h);
      shrunk_w_ = dst.w;
      shrunk_h_ = dst.h;
    }
    if (shrunk_texture_ == nullptr) return;
    SDL_UpdateTexture(shrunk_texture_, nullptr, shrunk_.data(), dst.w * 4);
    SDL_RenderCopy(renderer_, shrunk_texture_, nullptr, &dst);
  }

  void handle(const SDL_Event& e, Input input) {
    KeyQueue& keys = input.keys;
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
      closed_ = true;
      SDL_HideWindow(window_);
      keys.end();
    } else if (closed_) {
      return;
    } else if (e.type == SDL_WINDOWEVENT) {
      show();  // exposed or resized: the last frame again, at the new scale
    } else if (e.type == SDL_TEXTINPUT) {
      for (const char* c = e.text.text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x80) keys.push(byte);  // the console keyboard has no other characters
      }
    } else if (e.type == SDL_KEYDOWN) {
      // A key held down repeats its make code, as the keyboard's typematic did.
      if (const int scan = pc_scan_code(e.key.keysym.scancode)) keys.press(scan);
      const ConsoleCodes c = console_codes(e.key.keysym.sym, e.key.keysym.mod);
      for (int i = 0; i < c.size; ++i) keys.push(c.codes[static_cast<std::size_t>(i)]);
    } else if (e.type == SDL_KEYUP) {
      if (const int scan = pc_scan_code(e.key.keysym.scancode)) keys.release(scan);
    } else {
      handle_mouse(e, input.mouse);
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint8_t> frame_;   // the program's pixels, resolved
  std::vector<std::uint8_t> shown_;   // with the mouse cursor over them
  // The picture shrunk for a window smaller than the page, and its texture.
  std::vector<std::uint8_t> shrunk_;
  SDL_Texture* shrunk_texture_ = nullptr;
  int shrunk_w_ = 0, shrunk_h_ = 0;
  Speaker speaker_;
  PageSize page_;  // the size of the page shown last
  std::uint64_t program_moves_ = 0;
  WarpEcho warp_echo_;
  bool video_ = false;
  bool closed_ = false;
};

}  // namespace

const bool window_built = true;

bool window_available(const Settings& settings, std::string* why_not) {
  if (!settings.sdl_videodriver.empty()) return true;
  return !video_drivers(settings, why_not).empty();
}

std::unique_ptr<Backend> open_window(const char* title, const Settings& settings,
                                     std::string* error) {
  auto w = std::make_unique<Window>();
  if (!w->open(title, settings, error)) return nullptr;
  return w;
}

}  // namespace wirekit::surface
