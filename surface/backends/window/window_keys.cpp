// SDL key symbols to the codes the console keyboard gives for the same keys.
#include "surface/backends/window/window_keys.h"

#include "surface/devices/keys.h"

namespace wirekit::surface {
namespace {

ConsoleCodes one(int code) { return {{code, 0}, 1}; }
ConsoleCodes extended(int scan) { return {{0, scan}, 2}; }

}  // namespace

ConsoleCodes console_codes(SDL_Keycode sym, Uint16 mod) {
  namespace k = keycode;
  switch (sym) {
    case SDLK_ESCAPE: return one(k::esc);
    case SDLK_RETURN: case SDLK_KP_ENTER: return one(k::enter);
    case SDLK_BACKSPACE: return one(k::backspace);
    case SDLK_TAB: return (mod & KMOD_SHIFT) != 0 ? extended(k::shift_tab) : one(k::tab);
    case SDLK_UP: return extended(k::up);
    case SDLK_DOWN: return extended(k::down);
    case SDLK_LEFT: return extended(k::left);
    case SDLK_RIGHT: return extended(k::right);
    case SDLK_HOME: return extended(k::home);
    case SDLK_END: return extended(k::end);
    case SDLK_PAGEUP: return extended(k::page_up);
    case SDLK_PAGEDOWN: return extended(k::page_down);
    case SDLK_INSERT: return extended(k::insert);
    case SDLK_DELETE: return extended(k::del);
    case SDLK_F11: return extended(k::f11);
    case SDLK_F12: return extended(k::f12);
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return extended(k::f1 + (sym - SDLK_F1));
  if ((mod & KMOD_CTRL) != 0 && sym >= SDLK_a && sym <= SDLK_z) return one(sym - SDLK_a + 1);
  return {};
}

}  // namespace wirekit::surface
