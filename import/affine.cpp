#include "affine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace modelimport {

namespace {

// What a float matrix's rounding leaves of a right angle or of equal lengths, compounded
// through a few levels of nodes, as a share of the lengths: far below any shear or stretch
// that a model is made with.
constexpr double kRounding = 1e-6;

// mᵀm: the products of m's columns.
Linear Gram(const Linear& m) {
  Linear g;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) g[i][j] = m[0][i] * m[0][j] + m[1][i] * m[1][j] + m[2][i] * m[2][j];
  return g;
}

bool RightAngles(const Linear& g) {
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (std::abs(g[i][j]) > kRounding * std::sqrt(g[i][i] * g[j][j])) return false;
  return true;
}

// Turns `g` (symmetric) by the plane rotation of axes p and q that clears g[p][q], and
// `axes` with it (Jacobi's method).
void Rotate(Linear& g, Linear& axes, int p, int q) {
  const double theta = (g[q][q] - g[p][p]) / (2 * g[p][q]);
  const double t = (theta < 0 ? -1 : 1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
  const double c = 1 / std::sqrt(t * t + 1), s = t * c;
  auto turn = [&](double& a, double& b) {
    const double first = a;
    a = c * first - s * b;
    b = s * first + c * b;
  };
  for (int k = 0; k < 3; ++k) turn(g[k][p], g[k][q]);
  for (int k = 0; k < 3; ++k) turn(g[p][k], g[q][k]);
  for (int k = 0; k < 3; ++k) turn(axes[k][p], axes[k][q]);
}

}  // namespace

Vec3 Affine::operator()(const Vec3& p) const {
  return {Dot(rows[0], p) + offset[0], Dot(rows[1], p) + offset[1], Dot(rows[2], p) + offset[2]};
}

Affine Then(const Affine& outer, const Affine& inner) {
  Affine a;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      a.rows[i][j] = outer.rows[i][0] * inner.rows[0][j] + outer.rows[i][1] * inner.rows[1][j] +
                     outer.rows[i][2] * inner.rows[2][j];
    a.offset[i] = Dot(outer.rows[i], inner.offset) + outer.offset[i];
  }
  return a;
}

Linear Cofactors(const Linear& m) {
  return {{Cross(m[1], m[2]), Cross(m[2], m[0]), Cross(m[0], m[1])}};
}

double Determinant(const Linear& m) {
  return Dot(m[0], Cross(m[1], m[2]));
}

bool AxisAligned(const Linear& m) {
  return std::all_of(m.begin(), m.end(), [](const Vec3& row) {
    return (row[0] != 0) + (row[1] != 0) + (row[2] != 0) <= 1;
  });
}

bool Finite(const Linear& m) {
  return std::all_of(m.begin(), m.end(), [](const Vec3& row) {
    return std::isfinite(row[0]) && std::isfinite(row[1]) && std::isfinite(row[2]);
  });
}

Linear Stretch(const Linear& m) {
  Linear g = Gram(m);
  Linear s{};
  if (RightAngles(g)) {
    for (int i = 0; i < 3; ++i) s[i][i] = std::sqrt(g[i][i]);
    return s;
  }
  // g = axes * diag(g) * axesᵀ once its off-diagonal entries are gone; S has the same axes
  // and the square roots of those entries.
  Linear axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int sweep = 0; sweep < 32; ++sweep) {
    const double off = g[0][1] * g[0][1] + g[0][2] * g[0][2] + g[1][2] * g[1][2];
    const double on = g[0][0] * g[0][0] + g[1][1] * g[1][1] + g[2][2] * g[2][2];
    if (off <= 1e-32 * on) break;
    for (const auto& [p, q] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
      if (g[p][q] != 0) Rotate(g, axes, p, q);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        s[i][j] += axes[i][k] * std::sqrt(std::max(0.0, g[k][k])) * axes[j][k];
  return s;
}

double SimilarityFactor(const Linear& m) {
  const Linear g = Gram(m);
  const double mean = (g[0][0] + g[1][1] + g[2][2]) / 3;
  if (!(mean > 0)) return 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(g[i][j] - (i == j ? mean : 0)) > kRounding * mean) return 0;
  return std::sqrt(mean);
}

}  // namespace modelimport
