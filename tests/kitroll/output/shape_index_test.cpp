// The triangles of a row's picture, gathered from the shape chunks of an imported model: an
// assembly's from everything in it, instances in their places, the bound on how many, and
// why a row has none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/largest_triangles.h"
#include "output/shape_index.h"
#include "output_scenes.h"

namespace {

using kitroll::NoPicture;
using kitroll::ShapeIndex;
using kitroll::Triangle;
using modelimport::ShapeMesh;
using outputtest::Box;
using outputtest::Moved;
using outputtest::PutShape;
using scene::Scene;
using scene::SceneNode;

// The lowest and highest x of the triangles' corners.
std::pair<float, float> Span(const std::vector<Triangle>& triangles) {
  float low = INFINITY, high = -INFINITY;
  for (const Triangle& t : triangles)
    for (const auto& p : t) {
      low = std::min(low, p[0]);
      high = std::max(high, p[0]);
    }
  return {low, high};
}

TEST(ShapeIndex, AnAssemblyShowsEverythingInItEachInstanceInItsPlace) {
  Scene scene;
  // A group: two instances of one box mesh, the second 10 along x, and a nested group whose
  // member holds a second mesh. Beside it a box with a linked child, which is no member.
  SceneNode* cart = scene.AddNode("Cart01");
  cart->SetGroupHead(true);
  SceneNode* wheel1 = scene.AddNode("Wheel01", cart);
  SceneNode* wheel2 = scene.AddNode("Wheel02", cart);
  SceneNode* axle = scene.AddNode("Axle01", cart);
  axle->SetGroupHead(true);
  SceneNode* rod = scene.AddNode("Rod01", axle);
  SceneNode* crate = scene.AddNode("Crate01");
  SceneNode* lid = scene.AddNode("Lid01", crate);
  PutShape(wheel1, Moved(0, 0, 0), {0}, {{0, Box({0, 0, 0}, {1, 1, 1})}});
  PutShape(wheel2, Moved(10, 0, 0), {0});
  PutShape(rod, Moved(20, 0, 0), {1}, {{1, Box({0, 0, 0}, {2, 1, 1})}});
  PutShape(crate, Moved(-50, 0, 0), {0});
  PutShape(lid, Moved(-60, 0, 0), {1});
  ShapeIndex shapes;
  shapes.AddModel(scene);

  const struct {
    INode* node;
    std::size_t triangles;  // three faces of each box in the picture
    float low, high;
  } cases[] = {
      {cart, 18, 0, 22},
      {wheel2, 6, 10, 11},
      {axle, 6, 20, 22},
      {crate, 6, -50, -49},
  };
  for (const auto& c : cases) {
    const kitroll::PictureTriangles picture = shapes.Gather(c.node);
    EXPECT_EQ(picture.missing, NoPicture::kNone);
    EXPECT_EQ(picture.triangles.size(), c.triangles) << c.node->GetName();
    EXPECT_EQ(Span(picture.triangles), std::make_pair(c.low, c.high)) << c.node->GetName();
    for (const Triangle& t : picture.triangles) EXPECT_TRUE(kitroll::FacesView(t));
  }
}

TEST(ShapeIndex, AMirroringTransformKeepsTheOutsideOut) {
  Scene scene;
  SceneNode* left = scene.AddNode("Left01");
  // Mirrored in x: the box's outside faces wind clockwise now, as the file keeps them.
  PutShape(left, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {0}, {{0, Box({0, 0, 0}, {1, 1, 1})}});
  ShapeIndex shapes;
  shapes.AddModel(scene);
  const std::vector<Triangle> triangles = shapes.Gather(left).triangles;
  ASSERT_EQ(triangles.size(), 6u);
  // The faces toward the viewer (+x +y +z) of the box from -1 to 0 in x: its +x face at 0.
  EXPECT_EQ(
      std::count_if(triangles.begin(), triangles.end(),
                    [](const Triangle& t) { return t[0][0] == 0 && t[1][0] == 0 && t[2][0] == 0; }),
      2);
}

TEST(ShapeIndex, APictureKeepsTheLargestTrianglesThatFaceTheView) {
  Scene scene;
  SceneNode* pile = scene.AddNode("Pile01");
  pile->SetGroupHead(true);
  // Eighty boxes, each its own mesh, ever smaller in their own axes and scaled up ever more,
  // so that the largest in the scene lie in between: more triangles facing the view than a
  // picture takes.
  std::vector<float> areas;
  for (std::uint32_t i = 0; i < 80; ++i) {
    const float size = 1 + 0.1f * (79 - i), scale = 1 + 0.05f * i;
    const std::array<float, 12> world = {scale, 0, 0, 3.0f * i, 0, scale, 0, 0, 0, 0, scale, 0};
    PutShape(scene.AddNode("Box", pile), world, {i}, {{i, Box({0, 0, 0}, {size, size, size})}});
    // Each of its three faces toward the view: two triangles of half a face each.
    for (int t = 0; t < 6; ++t) areas.push_back(size * size * scale * scale / 2);
  }
  ShapeIndex shapes;
  shapes.AddModel(scene);
  const std::vector<Triangle> triangles = shapes.Gather(pile).triangles;
  ASSERT_EQ(triangles.size(), modelimport::kPictureTriangles);
  std::sort(areas.rbegin(), areas.rend());
  std::vector<float> kept;
  for (const Triangle& t : triangles) kept.push_back(modelimport::TriangleArea(t));
  std::sort(kept.rbegin(), kept.rend());
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_NEAR(kept[i], areas[i], 1e-3f * areas[i]) << i;
}

TEST(ShapeIndex, ARowWithoutPictureSaysWhy) {
  Scene model;
  SceneNode* camera = model.AddNode("Camera01");
  SceneNode* target = model.AddNode("Target01", camera);
  SceneNode* back = model.AddNode("Back01");
  SceneNode* group = model.AddNode("Empty01");
  group->SetGroupHead(true);
  SceneNode* member = model.AddNode("Light01", group);
  // A single triangle that shows the view its back.
  PutShape(target, Moved(0, 0, 0), {0}, {{0, {{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}}}}});
  PutShape(back, Moved(0, 0, 0), {0});
  Scene file;
  SceneNode* stool = file.AddNode("Stool01");
  // A scene file's chunks are no import's, whatever their key.
  PutShape(stool, Moved(0, 0, 0), {0}, {{0, Box({0, 0, 0}, {1, 1, 1})}});
  // A second model numbers its meshes its own way: its mesh 0 is not the first model's.
  Scene other;
  SceneNode* bolt = other.AddNode("Bolt01");
  PutShape(bolt, Moved(0, 0, 0), {0}, {{0, Box({0, 0, 0}, {1, 1, 1})}});
  ShapeIndex shapes;
  shapes.AddModel(model);
  shapes.AddSceneFile(file);
  shapes.AddModel(other);
  model.Append(std::move(file));
  model.Append(std::move(other));

  const struct {
    INode* node;
    NoPicture missing;
  } cases[] = {
      {camera, NoPicture::kNoMesh},       {group, NoPicture::kNoMesh},
      {member, NoPicture::kNoMesh},       {back, NoPicture::kNoFaceInView},
      {target, NoPicture::kNoFaceInView}, {stool, NoPicture::kSceneFile},
      {bolt, NoPicture::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shapes.Gather(c.node).missing, c.missing) << c.node->GetName();
  EXPECT_EQ(shapes.Gather(bolt).triangles.size(), 6u);
}

}  // namespace
