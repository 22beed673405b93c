// The text screen drawn as the adapter showed it: each cell 8 pixels wide in the BIOS font of
// the mode (16 rows, 14 in MONO, 8 in the 50-line mode), its foreground and background from the
// attribute, blinking characters and the cursor in the phase of the blink, and the colours of
// the mode. Also the BIOS fonts themselves, for text drawn on the graphics screen.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "surface/model/resolve.h"
#include "surface/model/text_screen.h"

namespace wirekit::surface {

// The BIOS font of `cell_height` rows (8, 14 or 16; others take the 16-row font): the rows of
// code `ch`, one byte each, the leftmost pixel in the top bit.
std::span<const std::uint8_t> bios_glyph(int cell_height, std::uint8_t ch);

// Where the blink stands: whether blinking characters show their foreground, whether the
// cursor shows. Snapshots take `still()`: the characters shown, the cursor not, so that a
// picture of the screen does not depend on the instant it was taken.
struct BlinkPhase {
  bool characters = true;
  bool cursor = true;
  static constexpr BlinkPhase still() { return {true, false}; }
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};
// The VGA blinked from its 70 Hz frame: characters 16 frames shown and 16 not, the cursor 8
// and 8. The phase `elapsed` after the blink started, and how long it lasts from then.
BlinkPhase blink_phase(std::chrono::steady_clock::duration elapsed);
std::chrono::steady_clock::duration until_blink_changes(std::chrono::steady_clock::duration elapsed);
// Whether the blink changes what `text` shows: a blinking cell in a mode that blinks, or a
// cursor that shows.
bool text_blinks(const TextScreen& text);

// How a cell's attribute shows in `mode`: its foreground and background as the indices of
// text_colours, whether it blinks, and whether it is underlined (the monochrome adapter
// underlined foreground 1 on black, showed background 7 under foreground 0 reversed, and 0 on 0
// not at all; its other attributes are grey on black, white with the bright bit).
struct CellLook {
  std::uint8_t fg, bg;
  bool blink, underline;
};
CellLook cell_look(const TextMode& mode, std::uint8_t attribute);

// Pixels of the mode's picture: 8 a column and cell_height a row (640 x 400 for 80 x 25).
int text_width(const TextMode& mode);
int text_height(const TextMode& mode);

// The colours that the 16 indices the drawing uses show in `mode`: the default palette's in
// the colour modes, its greys in the black-and-white ones (weighted as the VGA's grey-scale
// summing weighed red, green and blue), black, light grey and white in MONO.
Colours3 text_colours(const TextMode& mode);

// Draws `text` into `out` (text_width x text_height indices, row by row) in `phase`.
void render_text(const TextScreen& text, BlinkPhase phase, std::span<std::uint8_t> out);

}  // namespace wirekit::surface
