// ClipLine: construction, the checked endpoint index and the code-keeping assignment.
#include "geometry/clipline.h"

#include "runtime/check.h"

namespace wirekit {

ClipLine::ClipLine(const vector& e0, const vector& e1) : endpoint0(e0), endpoint1(e1) {}
ClipLine::ClipLine(const point& e0, const point& e1)
    : endpoint0(e0.coords()), endpoint1(e1.coords()) {}

vector& ClipLine::operator[](std::int16_t i) {
  WIREKIT_CHECK((i==0)||(i==1));
  return i == 0 ? endpoint0 : endpoint1;
}

vector ClipLine::operator[](std::int16_t i) const {
  WIREKIT_CHECK((i==0)||(i==1));
  return i == 0 ? endpoint0 : endpoint1;
}

float& ClipLine::p0(std::int16_t i) { return i == 0 ? endpoint0[0] : endpoint0[1]; }
float& ClipLine::p1(std::int16_t i) { return i == 0 ? endpoint1[0] : endpoint1[1]; }

ClipLine& ClipLine::operator=(const ClipLine& L) {
  endpoint0 = L[0];
  endpoint1 = L[1];
  accept = L.accept;
  return *this;
}

}  // namespace wirekit
