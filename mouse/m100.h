// The mouse routines: reset, show, hide, place and shape the mouse cursor and limit its
// movement, each one call of the mouse driver (functions 0, 1, 2, 4, 9, 8, 7).
//
// Setsight takes the cursor image as a segment and an offset, as DOS programs pass a far
// pointer: get them from far_pointer(image), where image is 16 words of screen mask followed
// by 16 words of cursor mask, one word a row, the leftmost pixel in the top bit:
//
//   static const std::uint16_t crosshair[32] = {...};
//   const auto far = wirekit::far_pointer(crosshair);
//   wirekit::Setsight(far.segment, far.offset);
#pragma once

#include <cstdint>

#include "surface/mouse.h"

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

}  // namespace wirekit
