// The mouse routines, each one call of the driver with its function number in ax.
#include "mouse/m100.h"

namespace wirekit {
namespace {

surface::MouseRegisters call(surface::MouseRegisters r) {
  surface::mouse_driver().call(r);
  return r;
}

void put(std::uint16_t* to, std::uint16_t value) {
  if (to != nullptr) *to = value;
}

}  // namespace

std::uint16_t initmouse() { return call({.ax = 0}).ax; }
std::uint16_t ResetMouse() { return call({.ax = 0}).ax; }
void showsite() { call({.ax = 1}); }
void hidesite() { call({.ax = 2}); }
void setsite(std::uint16_t horizontal, std::uint16_t vertical) {
  call({.ax = 4, .cx = horizontal, .dx = vertical});
}
void Setsight(std::uint16_t SEGSIGHTS, std::uint16_t OFFSIGHTS) {
  call({.ax = 9, .bx = 8, .cx = 8, .dx = OFFSIGHTS, .es = SEGSIGHTS});
}
void SetVerBound() { call({.ax = 8, .cx = 0, .dx = 500}); }
void SetHorBound() { call({.ax = 7, .cx = 0, .dx = 639}); }

std::uint16_t getsite(std::uint16_t* horizontal, std::uint16_t* vertical) {
  const auto r = call({.ax = 3});
  put(horizontal, r.cx);
  put(vertical, r.dx);
  return r.bx;
}

std::uint16_t getpress(std::uint16_t button, std::uint16_t* horizontal, std::uint16_t* vertical) {
  const auto r = call({.ax = 5, .bx = button});
  put(horizontal, r.cx);
  put(vertical, r.dx);
  return r.bx;
}

std::uint16_t getrelease(std::uint16_t button, std::uint16_t* horizontal,
                         std::uint16_t* vertical) {
  const auto r = call({.ax = 6, .bx = button});
  put(horizontal, r.cx);
  put(vertical, r.dx);
  return r.bx;
}

void getmotion(std::int16_t* horizontal, std::int16_t* vertical) {
  const auto r = call({.ax = 11});
  if (horizontal != nullptr) *horizontal = static_cast<std::int16_t>(r.cx);
  if (vertical != nullptr) *vertical = static_cast<std::int16_t>(r.dx);
}

}  // namespace wirekit
