// The geometry of the census page's pictures as the import hands it over: shape chunks only
// when asked, each node's place in the whole scene, each mesh once, and a mesh's triangles
// within their bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <assimp/mesh.h>

#include "import/largest_triangles.h"
#include "import/model_import.h"
#include "import/node_shapes.h"
#include "import/shape_chunks.h"

namespace fs = std::filesystem;

using modelimport::ImportModel;
using modelimport::ImportOptions;
using modelimport::Placement;
using modelimport::Point3;
using modelimport::ShapeMesh;
using modelimport::Triangle;
using scene::Scene;
using scene::SceneNode;

namespace {

std::string Write(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

scene::SceneNode* Find(const scene::Scene& scene, const std::string& name) {
  scene::SceneNode* found = nullptr;
  scene.ForEach([&](scene::SceneNode& n, int) {
    if (n.Name() == name && found == nullptr) found = &n;
  });
  return found;
}

std::string Bytes(scene::SceneNode& node, std::uint32_t subId) {
  const AppDataChunk* chunk =
      node.GetAppDataChunk(modelimport::kShapeClassId, modelimport::kShapeSuperClassId, subId);
  return chunk == nullptr ? std::string("none")
                          : std::string(static_cast<const char*>(chunk->data), chunk->length);
}

Placement PlacementOf(scene::SceneNode& node) {
  Placement placement;
  EXPECT_TRUE(modelimport::DecodePlacement(Bytes(node, modelimport::kPlacementSubId), placement))
      << node.Name();
  return placement;
}

Point3 Apply(const Placement& p, Point3 v) {
  Point3 out;
  for (int row = 0; row < 3; ++row)
    out[row] = p.world[4 * row] * v[0] + p.world[4 * row + 1] * v[1] + p.world[4 * row + 2] * v[2] +
               p.world[4 * row + 3];
  return out;
}

void ExpectNear(Point3 a, Point3 b, const std::string& what) {
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(a[axis], b[axis], 1e-5f) << what << " " << axis;
}

// A frame turned a quarter about y, scaled twice and moved, holding two instances of a
// triangle and a top of two pieces (two primitives, which the reader makes two meshes).
const char kFrame[] = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
  "nodes":[{"name":"Frame","translation":[1,2,3],"rotation":[0,0.70710678,0,0.70710678],
            "scale":[2,2,2],"children":[1,2,3]},
           {"name":"Leg01","mesh":0,"translation":[1,0,0]},
           {"name":"Leg02","mesh":0,"translation":[0,0,1]},
           {"name":"Top","mesh":1}],
  "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]},
            {"primitives":[{"attributes":{"POSITION":0}},{"attributes":{"POSITION":0}}]}],
  "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
                "min":[0,0,0],"max":[1,1,0]}],
  "bufferViews":[{"buffer":0,"byteLength":36}],
  "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";

// A Z-up Collada file, whose reader turns the scene y-up in a root that the mapping drops.
const char kZUp[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Z_UP</up_axis></asset>
  <library_geometries><geometry id="tri" name="tri"><mesh>
    <source id="tri-p"><float_array id="tri-a" count="9">0 0 0 1 0 0 0 0 2</float_array>
      <technique_common><accessor source="#tri-a" count="3" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <vertices id="tri-v"><input semantic="POSITION" source="#tri-p"/></vertices>
    <triangles count="1"><input semantic="VERTEX" source="#tri-v" offset="0"/><p>0 1 2</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="Scene" name="Scene">
    <node id="Post" name="Post"><translate>5 0 0</translate><instance_geometry url="#tri"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";

TEST(NodeShapes, NodesGetTheirPlaceInTheSceneAndEachMeshOnce) {
  const std::string frame = Write("frame.gltf", kFrame);
  scene::Scene scene;
  std::string error;
  ImportOptions options;
  ASSERT_TRUE(ImportModel(frame, options, scene, error)) << error;
  scene.ForEach([](scene::SceneNode& n, int) {
    EXPECT_EQ(Bytes(n, modelimport::kPlacementSubId), "none") << "unasked, on " << n.Name();
  });

  options.shapes = true;
  ASSERT_TRUE(ImportModel(frame, options, scene, error)) << error;
  scene::SceneNode& leg1 = *Find(scene, "Leg01");
  scene::SceneNode& leg2 = *Find(scene, "Leg02");
  scene::SceneNode& top = *Find(scene, "Top");
  EXPECT_EQ(Bytes(*Find(scene, "Frame"), modelimport::kPlacementSubId), "none");
  // The frame's turn takes x to -z, its scale doubles, its move adds (1, 2, 3).
  ExpectNear(Apply(PlacementOf(leg1), {0, 0, 0}), {1, 2, 1}, "Leg01");
  ExpectNear(Apply(PlacementOf(leg1), {0, 1, 0}), {1, 4, 1}, "Leg01");
  ExpectNear(Apply(PlacementOf(leg2), {0, 0, 0}), {3, 2, 3}, "Leg02");
  // The first leg brings the mesh that both show.
  EXPECT_EQ(PlacementOf(leg1).meshes, PlacementOf(leg2).meshes);
  std::vector<ShapeMesh> meshes;
  ASSERT_TRUE(modelimport::DecodeMeshes(Bytes(leg1, modelimport::kMeshSubId), meshes));
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0].index, PlacementOf(leg1).meshes.at(0));
  ASSERT_EQ(meshes[0].triangles.size(), 1u);
  ExpectNear(meshes[0].triangles[0][1], {1, 0, 0}, "the triangle's second corner");
  EXPECT_EQ(Bytes(leg2, modelimport::kMeshSubId), "none");
  // The top shows two meshes of its own.
  ASSERT_TRUE(modelimport::DecodeMeshes(Bytes(top, modelimport::kMeshSubId), meshes));
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(PlacementOf(top).meshes,
            (std::vector<std::uint32_t>{meshes[0].index, meshes[1].index}));

  scene::Scene turned;
  ASSERT_TRUE(ImportModel(Write("zup.dae", kZUp), options, turned, error)) << error;
  ExpectNear(Apply(PlacementOf(*Find(turned, "Post")), {0, 0, 2}), {5, 2, 0}, "Post");
}

// A mesh of the given corners and faces, each face its corner numbers.
struct MeshCase {
  std::vector<aiVector3D> corners;
  std::vector<std::vector<unsigned>> faces;
};

aiMesh* MakeMesh(const MeshCase& c) {
  auto* mesh = new aiMesh;
  mesh->mNumVertices = static_cast<unsigned>(c.corners.size());
  mesh->mVertices = new aiVector3D[c.corners.size()];
  std::copy(c.corners.begin(), c.corners.end(), mesh->mVertices);
  mesh->mNumFaces = static_cast<unsigned>(c.faces.size());
  mesh->mFaces = new aiFace[c.faces.size()];
  for (std::size_t f = 0; f < c.faces.size(); ++f) {
    mesh->mFaces[f].mNumIndices = static_cast<unsigned>(c.faces[f].size());
    mesh->mFaces[f].mIndices = new unsigned[c.faces[f].size()];
    std::copy(c.faces[f].begin(), c.faces[f].end(), mesh->mFaces[f].mIndices);
  }
  return mesh;
}

float Area(const Triangle& t) {
  return modelimport::TriangleArea(t);
}

TEST(NodeShapes, AMeshGivesItsTrianglesLargestFirst) {
  const float nan = std::nanf("");
  const std::vector<aiVector3D> corners = {{0, 0, 0}, {2, 0, 0},   {2, 2, 0}, {0, 2, 0},
                                           {1, 3, 0}, {nan, 0, 0}, {5, 5, 5}};
  const struct {
    std::vector<std::vector<unsigned>> faces;
    std::vector<float> areas;
  } cases[] = {
      {{{0, 1, 2}}, {2}},
      // A quad as two triangles, a pentagon as three, fanned from the first corner.
      {{{0, 1, 2, 3}}, {2, 2}},
      {{{0, 1, 2, 4, 3}}, {2, 2, 1}},
      // Points, lines, a corner beyond the mesh or not a number, no area: none.
      {{{0}, {0, 1}, {0, 1, 9}, {0, 1, 5}, {0, 1, 1}}, {}},
      {{{0, 1, 3}, {0, 2, 4, 3}, {0, 1, 2}}, {2, 2, 2, 1}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<aiMesh> mesh(MakeMesh({corners, c.faces}));
    std::vector<float> areas;
    for (const Triangle& t : modelimport::MeshTriangles(*mesh, 10)) areas.push_back(Area(t));
    EXPECT_EQ(areas, c.areas);
  }
  std::unique_ptr<aiMesh> empty(new aiMesh);
  EXPECT_TRUE(modelimport::MeshTriangles(*empty, 10).empty());
}

// A sphere of radius 1 about the origin, `rings` by `rings` quads, counter-clockwise seen
// from outside.
MeshCase Sphere(unsigned rings) {
  MeshCase c;
  const float pi = 3.14159265f;
  for (unsigned i = 0; i <= rings; ++i)
    for (unsigned j = 0; j <= rings; ++j) {
      const float polar = pi * i / rings, around = 2 * pi * j / rings;
      c.corners.push_back({std::sin(polar) * std::cos(around), std::cos(polar),
                           -std::sin(polar) * std::sin(around)});
    }
  for (unsigned i = 0; i < rings; ++i)
    for (unsigned j = 0; j < rings; ++j) {
      const unsigned a = i * (rings + 1) + j, b = a + rings + 1;
      c.faces.push_back({a, b, b + 1, a + 1});
    }
  return c;
}

TEST(NodeShapes, AFineMeshIsDrawnCoarserInItsWholeShape) {
  std::unique_ptr<aiMesh> sphere(MakeMesh(Sphere(120)));
  const std::size_t most = modelimport::kMeshTriangles;
  const std::vector<Triangle> triangles = modelimport::MeshTriangles(*sphere, most);
  // Not a patch of the largest, but the whole sphere, its outside out, about as many
  // triangles as its bound.
  EXPECT_LE(triangles.size(), most);
  EXPECT_GE(triangles.size(), most / 2);
  float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  std::size_t outward = 0;
  for (const Triangle& t : triangles) {
    for (const Point3& p : t)
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], p[axis]);
        high[axis] = std::max(high[axis], p[axis]);
      }
    const aiVector3D a(t[0][0], t[0][1], t[0][2]), b(t[1][0], t[1][1], t[1][2]),
        c(t[2][0], t[2][1], t[2][2]);
    outward += ((b - a) ^ (c - a)) * (a + b + c) > 0;
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LT(low[axis], -0.85f) << axis;
    EXPECT_GT(high[axis], 0.85f) << axis;
  }
  EXPECT_EQ(outward, triangles.size());
  EXPECT_TRUE(
      std::is_sorted(triangles.begin(), triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return Area(a) > Area(b); }));

  // A thin board, both its faces finely divided: both stay, one facing up, one down.
  MeshCase board;
  const unsigned n = 60;
  for (int side = 0; side < 2; ++side) {
    const unsigned start = static_cast<unsigned>(board.corners.size());
    for (unsigned i = 0; i <= n; ++i)
      for (unsigned j = 0; j <= n; ++j)
        board.corners.push_back({float(i) / n, side * 0.001f, float(j) / n});
    for (unsigned i = 0; i < n; ++i)
      for (unsigned j = 0; j < n; ++j) {
        const unsigned a = start + i * (n + 1) + j, b = a + n + 1;
        board.faces.push_back(side == 1 ? std::vector<unsigned>{a, a + 1, b + 1, b}
                                        : std::vector<unsigned>{a, b, b + 1, a + 1});
      }
  }
  std::unique_ptr<aiMesh> thin(MakeMesh(board));
  std::size_t up = 0, down = 0;
  const std::vector<Triangle> faces = modelimport::MeshTriangles(*thin, most);
  EXPECT_LE(faces.size(), most);
  for (const Triangle& t : faces) {
    const aiVector3D a(t[0][0], t[0][1], t[0][2]), b(t[1][0], t[1][1], t[1][2]),
        c(t[2][0], t[2][1], t[2][2]);
    const float y = ((b - a) ^ (c - a)).y;
    up += y > 0;
    down += y < 0;
  }
  EXPECT_GT(up, most / 8);
  EXPECT_GT(down, most / 8);
}

}  // namespace
