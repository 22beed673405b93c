// SDL key symbols to the codes the console keyboard gives for the same keys.
#include "surface/backends/window/window_keys.h"

#include "surface/devices/keys.h"
#include "surface/devices/scancodes.h"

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

int pc_scan_code(SDL_Scancode key) {
  // Letters and digits by their place on the US keyboard.
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
    return scancode::of_character('a' + (key - SDL_SCANCODE_A));
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9)
    return scancode::of_character('1' + (key - SDL_SCANCODE_1));
  if (key == SDL_SCANCODE_0) return scancode::of_character('0');
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return 0x3B + (key - SDL_SCANCODE_F1);
  switch (key) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 0x1C;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 0x1D;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_BACKSLASH: case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: case SDL_SCANCODE_KP_DIVIDE: return 0x35;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_KP_MULTIPLY: case SDL_SCANCODE_PRINTSCREEN: return 0x37;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 0x38;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    default: return 0;
  }
}

}  // namespace wirekit::surface
