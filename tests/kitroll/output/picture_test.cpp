// A row's picture from triangles: which face the view, how they are shaded, fitted and
// painted.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "output/picture.h"
#include "output_scenes.h"

namespace {

using kitroll::DrawTriangles;
using kitroll::FacesView;
using kitroll::Point3;
using kitroll::Triangle;

struct Path {
  std::string color;
  std::vector<std::vector<int>> triangles;  // each its six coordinates
};

std::vector<Path> Paths(const std::string& svg) {
  std::vector<Path> paths;
  const std::regex path("<path color=\"(#[0-9a-f]{3})\" d=\"([^\"]*)\"/>");
  for (std::sregex_iterator p(svg.begin(), svg.end(), path), end; p != end; ++p) {
    Path parsed{(*p)[1], {}};
    const std::string d = (*p)[2];
    const std::regex triangle("M(-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)Z");
    for (std::sregex_iterator t(d.begin(), d.end(), triangle); t != end; ++t) {
      std::vector<int> xy;
      for (int i = 1; i <= 6; ++i) xy.push_back(std::stoi((*t)[i]));
      parsed.triangles.push_back(xy);
    }
    paths.push_back(parsed);
  }
  return paths;
}

// Lighter colours have larger hex digits.
int Lightness(const std::string& color) {
  return std::stoi(color.substr(1), nullptr, 16);
}

TEST(Picture, OnlyFrontsTurnedToTheViewFace) {
  const struct {
    Triangle triangle;
    bool faces;
  } cases[] = {
      // Counter-clockwise seen from +z, +x and +y: their fronts face the viewer's side.
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, true},
      {{{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, true},
      {{{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}}, true},
      // The same corners the other way round show their backs.
      {{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}}, false},
      {{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, false},
      // Facing -x a little more than +y: turned away.
      {{{{0, 0, 0}, {0, 0, 1}, {-1, 2, 0}}}, false},
      // Edge on to the view: (1, -1, 0) lies across it.
      {{{{0, 0, 0}, {1, -1, 0}, {1, -1, 1}}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(FacesView(c.triangle), c.faces);
  EXPECT_EQ(DrawTriangles({cases[3].triangle, cases[4].triangle}), "");
  EXPECT_EQ(DrawTriangles({}), "");
}

TEST(Picture, ABoxShowsThreeFacesShadedTopLightestFittedToTheSpace) {
  // A box twice as high as it is wide and deep, far from the origin: where it stands and how
  // big it is do not matter, only its shape.
  const std::vector<Triangle> box = outputtest::Box({100, 50, -7}, {101, 52, -6});
  const std::vector<Path> paths = Paths(DrawTriangles(box));
  std::vector<std::string> colors;
  std::size_t triangles = 0;
  int low = kitroll::kPictureSize, high = 0, left = kitroll::kPictureSize, right = 0;
  for (const Path& p : paths) {
    colors.push_back(p.color);
    triangles += p.triangles.size();
    for (const std::vector<int>& t : p.triangles)
      for (int i = 0; i < 6; i += 2) {
        left = std::min(left, t[i]);
        right = std::max(right, t[i]);
        low = std::min(low, t[i + 1]);
        high = std::max(high, t[i + 1]);
      }
  }
  EXPECT_EQ(triangles, 6u);
  std::sort(colors.begin(), colors.end());
  colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
  ASSERT_EQ(colors.size(), 3u);
  // The top (+y) is the lightest, the left (+z) lighter than the right (+x).
  const auto shade = [&](std::size_t face) {
    return Paths(DrawTriangles({box[2 * face], box[2 * face + 1]})).at(0).color;
  };
  EXPECT_GT(Lightness(shade(2)), Lightness(shade(4)));
  EXPECT_GT(Lightness(shade(4)), Lightness(shade(0)));
  // Fitted: the height fills the space but its margins, the width is centred.
  EXPECT_EQ(low, 6);
  EXPECT_EQ(high, kitroll::kPictureSize - 6);
  EXPECT_EQ(left + right, kitroll::kPictureSize);
  EXPECT_LT(right - left, high - low);
}

TEST(Picture, FarTrianglesArePaintedFirstWhateverTheirOrder) {
  // Two squares facing +z, one behind the other and partly hidden by it.
  const Triangle farA{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}}, farB{{{0, 0, 0}, {2, 2, 0}, {0, 2, 0}}};
  const Triangle nearA{{{1, 1, 3}, {3, 1, 3}, {3, 3, 3}}}, nearB{{{1, 1, 3}, {3, 3, 3}, {1, 3, 3}}};
  for (const std::vector<Triangle>& given : {std::vector<Triangle>{farA, farB, nearA, nearB},
                                             std::vector<Triangle>{nearB, farA, nearA, farB}}) {
    // One shade for all four, painted as one path.
    const std::vector<Path> paths = Paths(DrawTriangles(given));
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].triangles.size(), 4u);
    // Both far triangles start at (0, 0, 0), both near ones at (1, 1, 3), which lies further
    // left on the picture (its x grows with world x - z): the far ones come first.
    const auto xOf = [&](std::size_t i) { return paths[0].triangles[i][0]; };
    EXPECT_EQ(xOf(0), xOf(1));
    EXPECT_EQ(xOf(2), xOf(3));
    EXPECT_GT(xOf(0), xOf(2));
  }
}

}  // namespace
