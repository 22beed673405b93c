// vector and matrix: products, builders and exact comparisons.
#include "geometry/matrix.h"

#include <cmath>

#include "runtime/check.h"

namespace wirekit {

float vector::operator*(const vector& v) const {
  float r = v.coords[0] * coords[0];
  r = r + v.coords[1] * coords[1];
  r = r + v.coords[2] * coords[2];
  r = r + v.coords[3] * coords[3];
  return r;
}

std::int16_t vector::operator==(const vector& v) const {
  std::int16_t equal = 1;
  for (int i = 0; equal == 1 && i < 4; ++i) {
    if (v.coords[i] != coords[i]) equal = 0;
  }
  return equal;
}

std::int16_t vector::operator!=(const vector& v) const { return *this == v ? 0 : 1; }

matrix::matrix(const float (*array)[4]) : mat4x4{} {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mat4x4[i][j] = array[i][j];
}

matrix& matrix::rows(const float (&r)[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mat4x4[i][j] = r[i][j];
  return *this;
}

matrix& matrix::Identity() {
  return rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}

matrix& matrix::translate(float dx, float dy, float dz) {
  return rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {dx, dy, dz, 1}});
}

matrix& matrix::translate(vector v) { return translate(v[0], v[1], v[2]); }

matrix& matrix::scale(float sx, float sy, float sz) {
  return rows({{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, sz, 0}, {0, 0, 0, 1}});
}

matrix& matrix::scale(vector v) { return scale(v[0], v[1], v[2]); }

namespace {

// Cosine and sine of the angle widened to double, each stored as a float.
struct CosSin {
  float c, s;
  explicit CosSin(float theta)
      : c(static_cast<float>(std::cos(static_cast<double>(theta)))),
        s(static_cast<float>(std::sin(static_cast<double>(theta)))) {}
};

}  // namespace

matrix& matrix::Xrotate(float theta) {
  const CosSin t(theta);
  return rows({{1, 0, 0, 0}, {0, t.c, -t.s, 0}, {0, t.s, t.c, 0}, {0, 0, 0, 1}});
}

matrix& matrix::NXrotate(float theta) {
  const CosSin t(theta);
  return rows({{1, 0, 0, 0}, {0, t.c, t.s, 0}, {0, -t.s, t.c, 0}, {0, 0, 0, 1}});
}

matrix& matrix::Yrotate(float theta) {
  const CosSin t(theta);
  return rows({{t.c, 0, t.s, 0}, {0, 1, 0, 0}, {-t.s, 0, t.c, 0}, {0, 0, 0, 1}});
}

matrix& matrix::NYrotate(float theta) {
  const CosSin t(theta);
  return rows({{t.c, 0, -t.s, 0}, {0, 1, 0, 0}, {t.s, 0, t.c, 0}, {0, 0, 0, 1}});
}

matrix& matrix::Zrotate(float theta) {
  const CosSin t(theta);
  return rows({{t.c, -t.s, 0, 0}, {t.s, t.c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}

matrix& matrix::NZrotate(float theta) {
  const CosSin t(theta);
  return rows({{t.c, t.s, 0, 0}, {-t.s, t.c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}

// Row 0 keeps x, so the mirror is its own inverse.
matrix& matrix::Ymirror() {
  return rows({{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}});
}

matrix& matrix::Project(float d) {
  WIREKIT_CHECK(d != 0);
  const float inv = 1.0f / d;
  return rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, inv}, {0, 0, 0, 1}});
}

std::int16_t matrix::operator==(const matrix& m) const {
  std::int16_t equal = 1;
  for (int i = 0; equal == 1 && i < 4; ++i) {
    for (int j = 0; equal == 1 && j < 4; ++j) {
      if (m.mat4x4[i][j] != mat4x4[i][j]) equal = 0;
    }
  }
  return equal;
}

std::int16_t matrix::operator!=(const matrix& m) const { return *this == m ? 0 : 1; }

}  // namespace wirekit
