#pragma once

// Points, linear maps and placings in three dimensions, in doubles, for measuring geometry.

#include <array>

namespace modelimport {

using Vec3 = std::array<double, 3>;
// A linear map by its rows.
using Linear = std::array<Vec3, 3>;

// Inline: a mesh's every polygon takes them.
inline Vec3 Minus(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double Dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// p -> rows * p + offset.
struct Affine {
  Linear rows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  Vec3 offset{};

  Vec3 operator()(const Vec3& p) const;
};

// `inner` first, then `outer`.
Affine Then(const Affine& outer, const Affine& inner);

// The matrix that takes the cross product of two vectors to that of their images.
Linear Cofactors(const Linear& m);
double Determinant(const Linear& m);
// Each row has at most one entry: axes go to axes, so a box stays a box.
bool AxisAligned(const Linear& m);
bool Finite(const Linear& m);

// The stretch of `m` with its rotation taken out: the symmetric S, positive semi-definite,
// of m = R * S with R orthogonal (the polar decomposition), which is sqrt(mᵀm) and so
// unique, also where m flattens space. Where m's columns stand at right angles (a rotation
// after a scale along the own axes, to within rounding) S is the diagonal of the columns'
// lengths, as exactly as they come.
Linear Stretch(const Linear& m);

// The factor k where m is k times an orthogonal map (to within rounding), else none: 0.
double SimilarityFactor(const Linear& m);

}  // namespace modelimport
