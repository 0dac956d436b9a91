#include "output/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kitroll {

namespace {

struct Vec {
  double x, y, z;
};

Vec operator-(const Vec& a, const Vec& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(const Vec& a, const Vec& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double s, const Vec& v) {
  return {s * v.x, s * v.y, s * v.z};
}
double Dot(const Vec& a, const Vec& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec Unit(const Vec& v) {
  return (1 / std::sqrt(Dot(v, v))) * v;
}
Vec At(const Point3& p) {
  return {p[0], p[1], p[2]};
}

// The view's axes: to the right on the picture, up on it, and toward the viewer.
const Vec kRight = Unit({1, 0, -1});
const Vec kUp = Unit({-1, 2, -1});
const Vec kToViewer = Unit({1, 1, 1});
// From above, a little from the left, over the viewer's shoulder: tops brightest, the left
// faces lighter than the right.
const Vec kToLight = Unit(0.6 * kUp + kToViewer + -0.25 * kRight);

// Shades from dark to light, the light that even a face turned from the light gets, and how
// much more the light gives a face turned to it.
constexpr int kShades = 10;
constexpr double kAmbient = 0.25;
constexpr double kDiffuse = 0.65;
constexpr double kMargin = 6;

struct Flat {
  double depth;
  int shade;
  double x[3], y[3];
};

Vec Normal(const Triangle& t) {
  return Cross(At(t[1]) - At(t[0]), At(t[2]) - At(t[0]));
}

// The shade's colour: three hex digits from a dark to a light blue-grey.
std::string Color(int shade) {
  const char* digits = "0123456789abcdef";
  return {'#', digits[3 + shade], digits[4 + shade], digits[5 + shade]};
}

}  // namespace

bool FacesView(const Triangle& triangle) {
  return Dot(Normal(triangle), kToViewer) > 0;
}

std::string DrawTriangles(const std::vector<Triangle>& triangles) {
  std::vector<Flat> flats;
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  for (const Triangle& t : triangles) {
    if (!FacesView(t)) continue;
    Flat flat;
    const double lit = std::max(0.0, Dot(Unit(Normal(t)), kToLight));
    flat.shade = static_cast<int>(std::lround((kAmbient + kDiffuse * lit) * kShades));
    flat.depth = Dot(At(t[0]) + At(t[1]) + At(t[2]), kToViewer);
    bool finite = std::isfinite(flat.depth);
    for (int i = 0; i < 3; ++i) {
      flat.x[i] = Dot(At(t[i]), kRight);
      // The picture's y grows downward.
      flat.y[i] = -Dot(At(t[i]), kUp);
      finite = finite && std::isfinite(flat.x[i]) && std::isfinite(flat.y[i]);
    }
    if (!finite) continue;
    for (int i = 0; i < 3; ++i) {
      left = std::min(left, flat.x[i]);
      right = std::max(right, flat.x[i]);
      top = std::min(top, flat.y[i]);
      bottom = std::max(bottom, flat.y[i]);
    }
    flats.push_back(flat);
  }
  const double extent = std::max(right - left, bottom - top);
  const double scale = (kPictureSize - 2 * kMargin) / extent;
  if (flats.empty() || !std::isfinite(scale)) return {};
  // Centred in the drawing space.
  const double dx = (kPictureSize - scale * (right - left)) / 2 - scale * left;
  const double dy = (kPictureSize - scale * (bottom - top)) / 2 - scale * top;
  std::stable_sort(flats.begin(), flats.end(),
                   [](const Flat& a, const Flat& b) { return a.depth < b.depth; });
  std::string out;
  for (std::size_t i = 0; i < flats.size(); ++i) {
    if (i == 0 || flats[i].shade != flats[i - 1].shade)
      out += (i == 0 ? "<path color=\"" : "\"/><path color=\"") + Color(flats[i].shade) + "\" d=\"";
    out += 'M';
    for (int c = 0; c < 3; ++c) {
      if (c != 0) out += ' ';
      out += std::to_string(std::lround(dx + scale * flats[i].x[c])) + ' ' +
             std::to_string(std::lround(dy + scale * flats[i].y[c]));
    }
    out += 'Z';
  }
  return out + "\"/>";
}

}  // namespace kitroll
