// Homogeneous 4-component vectors and 4x4 transform matrices. Vectors are rows multiplied on
// the left of a matrix: row 3 of a transform holds the translation, column 3 forms the new
// weight, and A * B applies A first. All arithmetic is 32-bit float, in a fixed order; the
// wirekit::geometry target compiles its users with -ffp-contract=off so that the inline
// products below are never fused into multiply-adds.
#pragma once

#include <cstdint>
#include <cstring>

// x86-64 always has SSE2; other targets take the scalar products.
#if defined(__SSE2__) && !defined(WIREKIT_MATRIX_SCALAR)
#include <emmintrin.h>
#define WIREKIT_MATRIX_SSE2 1
#else
#define WIREKIT_MATRIX_SSE2 0
#endif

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
  void operator=(const matrix& m);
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

// The two products by plain scalar arithmetic, in the library's order of operations: the path
// on targets without SSE2, and the reference that the SSE2 path is held to bit for bit.
namespace matrix_detail {

// out[j] = u[0] m(0, j) + u[1] m(1, j) + u[2] m(2, j) + u[3] m(3, j), summed left to right.
inline void times_scalar(const float* u, const float (*m)[4], float* out) {
  float r[4];
  for (int j = 0; j < 4; ++j)
    r[j] = u[0] * m[0][j] + u[1] * m[1][j] + u[2] * m[2][j] + u[3] * m[3][j];
  std::memcpy(out, r, sizeof r);
}

// out(i, j) = (((0 + a(i,0) b(0,j)) + a(i,1) b(1,j)) + a(i,2) b(2,j)) + a(i,3) b(3,j), rounded
// to float after every step; the leading 0 makes an all-negative-zero sum +0. Both factors are
// read into locals first, so that the stores into the result (which may be either factor's
// own storage) cannot force them to be read again.
inline void product_scalar(const float (*a)[4], const float (*b)[4], float (*out)[4]) {
  float l[4][4], r[4][4], x[4][4];
  std::memcpy(l, a, sizeof l);
  std::memcpy(r, b, sizeof r);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum = sum + l[i][k] * r[k][j];
      x[i][j] = sum;
    }
  }
  std::memcpy(out, x, sizeof x);
}

#if WIREKIT_MATRIX_SSE2
// The same sums four columns at a time: a result row is the rows of the right factor, each
// times one element of the left broadcast to all four lanes, added in the order k = 0 to 3.
// Each lane does exactly the scalar operations of its column, so the results are the same bit
// for bit.
// (pshufd: one instruction that leaves its source as it is, where shufps would need a copy.)
template <int k>
__m128 lane(__m128 v) {
  return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), _MM_SHUFFLE(k, k, k, k)));
}

inline void times_sse2(const float* u, const float (*m)[4], float* out) {
  const __m128 v = _mm_loadu_ps(u);
  __m128 r = _mm_mul_ps(lane<0>(v), _mm_loadu_ps(m[0]));
  r = _mm_add_ps(r, _mm_mul_ps(lane<1>(v), _mm_loadu_ps(m[1])));
  r = _mm_add_ps(r, _mm_mul_ps(lane<2>(v), _mm_loadu_ps(m[2])));
  r = _mm_add_ps(r, _mm_mul_ps(lane<3>(v), _mm_loadu_ps(m[3])));
  std::memcpy(out, &r, sizeof r);
}

// Each row of the result starts from a zero vector, as each scalar sum starts from 0.
inline void product_sse2(const float (*a)[4], const float (*b)[4], float (*out)[4]) {
  const __m128 b0 = _mm_loadu_ps(b[0]), b1 = _mm_loadu_ps(b[1]), b2 = _mm_loadu_ps(b[2]),
               b3 = _mm_loadu_ps(b[3]);
  __m128 rows[4];
  for (int i = 0; i < 4; ++i) {
    const __m128 v = _mm_loadu_ps(a[i]);
    __m128 r = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(lane<0>(v), b0));
    r = _mm_add_ps(r, _mm_mul_ps(lane<1>(v), b1));
    r = _mm_add_ps(r, _mm_mul_ps(lane<2>(v), b2));
    r = _mm_add_ps(r, _mm_mul_ps(lane<3>(v), b3));
    rows[i] = r;
  }
  for (int i = 0; i < 4; ++i) _mm_storeu_ps(out[i], rows[i]);
}
#endif

}  // namespace matrix_detail

// Inline: transforms run over whole vertex arrays, where a call per vertex would cost more
// than the sixteen products.
inline vector vector::operator*(const matrix& m) const {
  vector r;
#if WIREKIT_MATRIX_SSE2
  matrix_detail::times_sse2(coords, m.mat4x4, r.coords);
#else
  matrix_detail::times_scalar(coords, m.mat4x4, r.coords);
#endif
  return r;
}

inline matrix::matrix() : mat4x4{} {}

// Row by row as the products store them, so that a product assigned at once is never copied
// through memory.
inline void matrix::operator=(const matrix& m) {
#if WIREKIT_MATRIX_SSE2
  const __m128 r0 = _mm_loadu_ps(m.mat4x4[0]), r1 = _mm_loadu_ps(m.mat4x4[1]),
               r2 = _mm_loadu_ps(m.mat4x4[2]), r3 = _mm_loadu_ps(m.mat4x4[3]);
  _mm_storeu_ps(mat4x4[0], r0);
  _mm_storeu_ps(mat4x4[1], r1);
  _mm_storeu_ps(mat4x4[2], r2);
  _mm_storeu_ps(mat4x4[3], r3);
#else
  std::memcpy(mat4x4, m.mat4x4, sizeof mat4x4);
#endif
}

inline matrix matrix::operator*(const matrix& m) const {
  matrix x{Unfilled{}};
#if WIREKIT_MATRIX_SSE2
  matrix_detail::product_sse2(mat4x4, m.mat4x4, x.mat4x4);
#else
  matrix_detail::product_scalar(mat4x4, m.mat4x4, x.mat4x4);
#endif
  return x;
}

inline vector::vector() : coords{0, 0, 0, 1} {}
inline vector::vector(float x, float y, float z, float mag) : coords{x, y, z, mag} {}

}  // namespace wirekit
