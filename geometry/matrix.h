// Homogeneous 4-component vectors and 4x4 transform matrices. Vectors are rows multiplied on
// the left of a matrix: row 3 of a transform holds the translation, column 3 forms the new
// weight, and A * B applies A first. All arithmetic is 32-bit float, in a fixed order; the
// wirekit::geometry target compiles its users with -ffp-contract=off so that the inline
// product below is never fused into multiply-adds.
#pragma once

#include <cstdint>
#include <cstring>

namespace wirekit {

class matrix;

class vector {
 public:
  float coords[4];  // x, y, z and the homogeneous weight

  vector();                                   // (0, 0, 0, 1)
  vector(float x, float y, float z, float mag);
  vector(const vector& v) = default;
  vector operator*(const matrix& m) const;    // row vector times matrix
  float operator*(const vector& v) const;     // four-term dot product, weights included
  vector& operator=(const vector& v) = default;
  float& operator[](std::int16_t i) { return coords[i]; }        // unchecked: 0 to 3
  float operator[](std::int16_t i) const { return coords[i]; }
  std::int16_t operator==(const vector& v) const;  // exact, component by component
  std::int16_t operator!=(const vector& v) const;
};

class matrix {
 public:
  float mat4x4[4][4];  // [row][col]

  matrix();                           // all zero
  matrix(const float (*array)[4]);
  matrix(const matrix& m) = default;

  // Builders overwrite all sixteen elements and return this matrix.
  matrix& Identity();
  matrix& translate(float dx, float dy, float dz);
  matrix& translate(vector v);        // v[3] is not used
  matrix& scale(float sx, float sy, float sz);
  matrix& scale(vector v);            // v[3] is not used
  matrix& Xrotate(float theta);       // radians
  matrix& NXrotate(float theta);      // the other sense: the transpose of Xrotate
  matrix& Yrotate(float theta);
  matrix& NYrotate(float theta);
  matrix& Zrotate(float theta);
  matrix& NZrotate(float theta);
  matrix& Ymirror();                  // x kept, y and z negated
  matrix& Project(float d);           // (x, y, z, w) -> (x, y, 0, w + z/d); d must not be 0

  matrix operator*(const matrix& m) const;  // this matrix applied first, then m
  void operator=(const matrix& m) { std::memcpy(mat4x4, m.mat4x4, sizeof mat4x4); }
  std::int16_t operator==(const matrix& m) const;  // exact, in row order
  std::int16_t operator!=(const matrix& m) const;
  float& operator()(std::int16_t row, std::int16_t col) { return mat4x4[row][col]; }
  float operator()(std::int16_t row, std::int16_t col) const { return mat4x4[row][col]; }

 private:
  // A matrix whose elements are all about to be written: no zero fill first.
  struct Unfilled {};
  explicit matrix(Unfilled) {}
  matrix& rows(const float (&r)[4][4]);
};

// Inline: transforms run over whole vertex arrays, where a call per vertex would cost more
// than the sixteen products.
inline vector vector::operator*(const matrix& m) const {
  vector r;
  for (int j = 0; j < 4; ++j) {
    r.coords[j] = coords[0] * m.mat4x4[0][j] + coords[1] * m.mat4x4[1][j] +
                  coords[2] * m.mat4x4[2][j] + coords[3] * m.mat4x4[3][j];
  }
  return r;
}

inline matrix::matrix() : mat4x4{} {}

// x(i, j) = (((0 + a(i,0) m(0,j)) + a(i,1) m(1,j)) + a(i,2) m(2,j)) + a(i,3) m(3,j), rounded to
// float after every step; the leading 0 makes an all-negative-zero sum +0. Both factors are
// read into locals first, so that the stores into the result (which may be either factor's
// own storage after inlining) cannot force them to be read again.
inline matrix matrix::operator*(const matrix& m) const {
  float a[4][4], b[4][4];
  std::memcpy(a, mat4x4, sizeof a);
  std::memcpy(b, m.mat4x4, sizeof b);
  matrix x{Unfilled{}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum = sum + a[i][k] * b[k][j];
      x.mat4x4[i][j] = sum;
    }
  }
  return x;
}

inline vector::vector() : coords{0, 0, 0, 1} {}
inline vector::vector(float x, float y, float z, float mag) : coords{x, y, z, mag} {}

}  // namespace wirekit
