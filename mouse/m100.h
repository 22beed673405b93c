// The mouse routines: reset, show, hide, place and shape the mouse cursor and limit its
// movement, and read the buttons and motion, each one call of the mouse driver (functions 0,
// 1, 2, 4, 9, 8, 7; 3, 5, 6, 11).
//
// Setsight takes the cursor image as a segment and an offset, as DOS programs pass a far
// pointer: get them from far_pointer(image), where image is 16 words of screen mask followed
// by 16 words of cursor mask, one word a row, the leftmost pixel in the top bit:
//
//   static const std::uint16_t crosshair[32] = {...};
//   const auto image = wirekit::far_pointer(crosshair);
//   wirekit::Setsight(image.segment, image.offset);
#pragma once

#include <cstdint>

#include "surface/devices/mouse.h"

namespace wirekit {

using surface::far_pointer;
using surface::FarPointer;

std::uint16_t initmouse();   // 0xFFFF when a mouse is there, 0 when not
std::uint16_t ResetMouse();  // the same as initmouse
void showsite();
void hidesite();
void setsite(std::uint16_t horizontal, std::uint16_t vertical);
void Setsight(std::uint16_t SEGSIGHTS, std::uint16_t OFFSIGHTS);  // hot spot column 8, row 8
void SetVerBound();  // rows 0 to 500
void SetHorBound();  // columns 0 to 639

// Reading the mouse. Buttons are numbered 0 left, 1 right, 2 middle; a state word has bit 0 for
// the left button down, bit 1 the right, bit 2 the middle. A null result pointer is skipped.
//
//   std::uint16_t x, y;
//   while (!kbhit()) {
//     if (wirekit::getpress(0, &x, &y) > 0) putpixel(x, y, 15);  // a click marks its spot
//   }
//
// The buttons held down now and the cursor's position (function 3).
std::uint16_t getsite(std::uint16_t* horizontal, std::uint16_t* vertical);
// How often `button` went down since the last getpress of it, and where the cursor was the
// last time; the count starts again from 0 (function 5).
std::uint16_t getpress(std::uint16_t button, std::uint16_t* horizontal, std::uint16_t* vertical);
// The same for the button going up (function 6).
std::uint16_t getrelease(std::uint16_t button, std::uint16_t* horizontal, std::uint16_t* vertical);
// How far the mouse moved since the last call, in mickeys: 8 for 8 pixels across, 16 for 8
// pixels down; counted before the limits hold the cursor back (function 11).
void getmotion(std::int16_t* horizontal, std::int16_t* vertical);

}  // namespace wirekit
