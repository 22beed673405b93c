// vector and matrix: products in their fixed order, builders, exact comparisons, copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/matrix.h"
#include "tests/support/death.h"

namespace {

using wirekit::matrix;
using wirekit::vector;

::testing::AssertionResult same(const vector& a, const vector& b) {
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ", "
                                       << a[3] << ") vs (" << b[0] << ", " << b[1] << ", "
                                       << b[2] << ", " << b[3] << ")";
}

TEST(Vector, DefaultsDotProductAndComparisons) {
  EXPECT_TRUE(same(vector(), vector(0, 0, 0, 1)));
  EXPECT_EQ(vector(1, 2, 3, 1) * vector(4, 5, 6, 1), 33.0f);  // the weights take part
  EXPECT_EQ(vector(1, 2, 3, 4) == vector(1, 2, 3, 4), 1);
  EXPECT_EQ(vector(1, 2, 3, 4) != vector(1, 2, 3, 4), 0);
  EXPECT_EQ(vector(1, 2, 3, 4) == vector(1, 2, 3, 5), 0);
  EXPECT_EQ(vector(1, 2, 3, 4) != vector(1, 2, 3, 5), 1);
  EXPECT_EQ(vector(0.0f, 1, 1, 1) == vector(-0.0f, 1, 1, 1), 1);
  EXPECT_EQ(vector(NAN, 1, 1, 1) == vector(NAN, 1, 1, 1), 0);  // exact float comparison
  vector v(7, 8, 9, 10);
  const vector& alias = v;
  v = alias;
  EXPECT_TRUE(same(v, vector(7, 8, 9, 10)));
}

TEST(Vector, DotProductRoundsAfterEveryStep) {
  // 2^24 + 1 is not a float: summed step by step in floats the 1s are lost one at a time.
  const vector u(16777216.0f, 1, 1, 1), v(1, 1, 1, 1);
  EXPECT_EQ(u * v, 16777216.0f);
}

TEST(VectorTimesMatrix, IdentityZeroTranslationAndProjection) {
  matrix m;
  EXPECT_TRUE(same(vector(3, 4, 5, 1) * m, vector(0, 0, 0, 0)));
  EXPECT_TRUE(same(vector(3, 4, 5, 1) * m.Identity(), vector(3, 4, 5, 1)));
  EXPECT_TRUE(same(vector(1, 2, 3, 1) * m.translate(5, 6, 7), vector(6, 8, 10, 1)));
  EXPECT_TRUE(same(vector(1, 2, 3, 0) * m.translate(5, 6, 7), vector(1, 2, 3, 0)));
  EXPECT_TRUE(same(vector(10, 20, 4, 1) * m.Project(2), vector(10, 20, 0, 3)));
  const vector u(1, 2, 3, 1);
  const matrix t = matrix().translate(1, 1, 1);
  const vector r = u * t;
  EXPECT_TRUE(same(r, vector(2, 3, 4, 1)));
  EXPECT_TRUE(same(u, vector(1, 2, 3, 1)));  // neither operand changes
  EXPECT_TRUE(t == matrix().translate(1, 1, 1));
}

TEST(Matrix, BuildersOverwriteEverythingAndCompose) {
  matrix m;
  m.Xrotate(0.7f);
  const float id[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_TRUE(m.Identity() == matrix(id));
  const vector o(0, 0, 0, 1);
  EXPECT_TRUE(same(o * (matrix().translate(1, 0, 0) * matrix().scale(2, 2, 2)), vector(2, 0, 0, 1)));
  EXPECT_TRUE(same(o * (matrix().scale(2, 2, 2) * matrix().translate(1, 0, 0)), vector(1, 0, 0, 1)));
  EXPECT_TRUE(same(vector(1, 1, 1, 1) * matrix().scale(2, 3, 4), vector(2, 3, 4, 1)));
  EXPECT_TRUE(matrix().translate(vector(5, 6, 7, 9)) == matrix().translate(5, 6, 7));
  EXPECT_TRUE(matrix().scale(vector(2, 3, 4, 9)) == matrix().scale(2, 3, 4));
  EXPECT_TRUE(matrix().Xrotate(0) == matrix().Identity());
  EXPECT_TRUE(matrix().Yrotate(0) == matrix().Identity());
  EXPECT_TRUE(matrix().Zrotate(0) == matrix().Identity());
}

TEST(Matrix, RotationsTakeTheAxesWhereTheConventionSays) {
  const float t = 0.5f;
  const float c = static_cast<float>(std::cos(double(t))), s = static_cast<float>(std::sin(double(t)));
  EXPECT_TRUE(same(vector(0, 1, 0, 1) * matrix().Xrotate(t), vector(0, c, -s, 1)));
  EXPECT_TRUE(same(vector(0, 0, 1, 1) * matrix().Xrotate(t), vector(0, s, c, 1)));
  EXPECT_TRUE(same(vector(1, 0, 0, 1) * matrix().Yrotate(t), vector(c, 0, s, 1)));
  EXPECT_TRUE(same(vector(1, 0, 0, 1) * matrix().Zrotate(t), vector(c, -s, 0, 1)));
  EXPECT_TRUE(same(vector(0, 1, 0, 1) * matrix().Zrotate(t), vector(s, c, 0, 1)));
  // The N variants are the transposes: the rotation by -theta.
  struct Pair { matrix& (matrix::*plain)(float); matrix& (matrix::*other)(float); };
  const Pair pairs[] = {{&matrix::Xrotate, &matrix::NXrotate},
                        {&matrix::Yrotate, &matrix::NYrotate},
                        {&matrix::Zrotate, &matrix::NZrotate}};
  for (const Pair& p : pairs) {
    matrix a, b;
    (a.*p.plain)(t);
    (b.*p.other)(t);
    const matrix product = a * b;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(b(std::int16_t(i), std::int16_t(j)), a(std::int16_t(j), std::int16_t(i)));
        EXPECT_NEAR(product(std::int16_t(i), std::int16_t(j)), i == j ? 1.0f : 0.0f, 1e-6f);
      }
    }
  }
}

TEST(Matrix, MirrorKeepsXAndIsItsOwnInverse) {
  const matrix m = matrix().Ymirror();
  EXPECT_TRUE(same(vector(1, 2, 3, 1) * m, vector(1, -2, -3, 1)));
  EXPECT_TRUE(m * m == matrix().Identity());
}

TEST(Matrix, ProductKeepsItsOperandsAndRoundsEveryPartialSum) {
  float a_el[4][4], m_el[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a_el[i][j] = float(i * 4 + j) * 0.1f;
      m_el[i][j] = float(j * 4 + i) * 0.3f - 1.0f;
    }
  const matrix a(a_el), m(m_el);
  const matrix x = a * m;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) {
        volatile float term = a_el[i][k] * m_el[k][j];  // each step in float, no contraction
        sum = sum + term;
      }
      EXPECT_EQ(x(std::int16_t(i), std::int16_t(j)), sum) << i << "," << j;
    }
  }
  EXPECT_TRUE(a == matrix(a_el));
  EXPECT_TRUE(m == matrix(m_el));
}

TEST(Matrix, CopiesCompareEqualAndEveryElementCountsInComparison) {
  matrix src;
  src.Zrotate(1.25f);
  const matrix copied(src);
  matrix assigned;
  assigned = src;
  const matrix from_array(src.mat4x4);
  EXPECT_TRUE(copied == src);
  EXPECT_TRUE(assigned == src);
  EXPECT_TRUE(from_array == src);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      matrix other(src);
      other(std::int16_t(i), std::int16_t(j)) += 1.0f;
      EXPECT_EQ(other == src, 0) << i << "," << j;
      EXPECT_EQ(other != src, 1) << i << "," << j;
    }
  }
}

// Floats of every kind: ordinary ones of all magnitudes, both zeros, subnormals, the largest,
// infinities and NaN, so that rounding, signed zeros, overflow and propagation all show.
std::vector<float> awkward_floats(std::mt19937& random, std::size_t n) {
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-45f, -1e-40f, 3.4e38f, -3.4e38f,
                            INFINITY, -INFINITY, NAN, 16777217.0f, 0.1f, 1.0f / 3.0f};
  std::uniform_real_distribution<float> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-30, 30), pick(0, 9);
  std::vector<float> v(n);
  for (float& f : v) {
    if (pick(random) == 0)
      f = specials[random() % std::size(specials)];
    else
      f = std::ldexp(mantissa(random), exponent(random));
  }
  return v;
}

// Bit for bit, signed zeros included; a NaN is any NaN, as which of two NaN operands an
// operation passes on rests on the order the compiler gives the operands.
bool same_bits(const float* a, const float* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return false;
  }
  return true;
}

// The products' fast path against the plain scalar one (the path of targets without SSE2),
// bit for bit; and the operators take the fast path where there is one.
TEST(MatrixProducts, FourColumnsAtOnceEqualThePlainScalarSumsBitForBit) {
  std::mt19937 random(21);
  namespace d = wirekit::matrix_detail;
  for (int round = 0; round < 2000; ++round) {
    const auto f = awkward_floats(random, 36);
    float a[4][4], b[4][4], u[4];
    std::memcpy(a, f.data(), sizeof a);
    std::memcpy(b, f.data() + 16, sizeof b);
    std::memcpy(u, f.data() + 32, sizeof u);
    float want_x[4][4], want_v[4];
    d::product_scalar(a, b, want_x);
    d::times_scalar(u, b, want_v);
    const matrix x = matrix(a) * matrix(b);
    const vector r = vector(u[0], u[1], u[2], u[3]) * matrix(b);
    ASSERT_TRUE(same_bits(&x.mat4x4[0][0], &want_x[0][0], 16)) << "round " << round;
    ASSERT_TRUE(same_bits(r.coords, want_v, 4)) << "round " << round;
#if WIREKIT_MATRIX_SSE2
    float got_x[4][4], got_v[4];
    d::product_sse2(a, b, got_x);
    d::times_sse2(u, b, got_v);
    ASSERT_TRUE(same_bits(&got_x[0][0], &want_x[0][0], 16)) << "round " << round;
    ASSERT_TRUE(same_bits(got_v, want_v, 4)) << "round " << round;
#endif
  }
  // An all negative-zero sum is +0 in the product (it starts from 0), and -0 in vector times
  // matrix (it starts from the first term).
  const float nz[4][4] = {{-0.0f, -0.0f, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f, -0.0f},
                          {-0.0f, -0.0f, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f, -0.0f}};
  const float one[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  EXPECT_FALSE(std::signbit((matrix(nz) * matrix(one))(0, 0)));
  EXPECT_TRUE(std::signbit((vector(-0.0f, -0.0f, -0.0f, -0.0f) * matrix(one))[0]));
  // The result may be either factor's own storage.
  matrix m = matrix().Xrotate(0.5f), n = matrix().Zrotate(0.25f);
  const matrix want = m * n;
  m = m * n;
  EXPECT_TRUE(m == want);
  vector v(1, 2, 3, 1);
  const vector want_v = v * n;
  v = v * n;
  EXPECT_TRUE(same(v, want_v));
}

TEST(MatrixDeathTest, ProjectionDistanceZeroIsAnAssertion) {
  matrix m;
  EXPECT_EXIT(m.Project(0), ::testing::ExitedWithCode(3),
              wirekit::test::assertion_report("d != 0", "matrix.cpp"));
}

}  // namespace
