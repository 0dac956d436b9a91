#include "largest_triangles.h"

#include <algorithm>
#include <cmath>

namespace modelimport {

float TriangleArea(const Triangle& t) {
  float u[3], v[3];
  for (int axis = 0; axis < 3; ++axis) {
    u[axis] = t[1][axis] - t[0][axis];
    v[axis] = t[2][axis] - t[0][axis];
  }
  const float x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2],
              z = u[0] * v[1] - u[1] * v[0];
  return 0.5f * std::sqrt(x * x + y * y + z * z);
}

void LargestTriangles::Offer(float area, const Triangle& triangle) {
  if (!Takes(area)) return;
  if (kept_.size() == most_) {
    std::pop_heap(kept_.begin(), kept_.end(), Larger);
    kept_.pop_back();
  }
  kept_.push_back({area, triangle});
  std::push_heap(kept_.begin(), kept_.end(), Larger);
}

std::vector<Triangle> LargestTriangles::Take() {
  std::sort(kept_.begin(), kept_.end(), Larger);
  std::vector<Triangle> triangles;
  triangles.reserve(kept_.size());
  for (const Kept& k : kept_) triangles.push_back(k.triangle);
  kept_.clear();
  return triangles;
}

}  // namespace modelimport
