#pragma once

// The rule by which a mesh and a picture keep a bounded number of triangles: the largest
// by area.

#include <cstddef>
#include <vector>

#include "shape_chunks.h"

namespace modelimport {

float TriangleArea(const Triangle& triangle);

class LargestTriangles {
 public:
  explicit LargestTriangles(std::size_t most) : most_(most) {}

  // Whether a triangle of this area would be kept now.
  bool Takes(float area) const { return kept_.size() < most_ || area > kept_.front().area; }
  // Keeps the triangle when Takes(area), dropping the smallest kept when full.
  void Offer(float area, const Triangle& triangle);
  // The kept triangles, the largest first.
  std::vector<Triangle> Take();

 private:
  struct Kept {
    float area;
    Triangle triangle;
  };
  static bool Larger(const Kept& a, const Kept& b) { return a.area > b.area; }

  std::size_t most_;
  // A heap whose top is the smallest kept.
  std::vector<Kept> kept_;
};

}  // namespace modelimport
