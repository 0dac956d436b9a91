/*
 * Turns model bytes into rows of texts that tests can compare: the bytes go to a temporary file,
 * the import reads it with six measures requested as numbered attributes, and the same numbers
 * fetch each node's results. Column order ties the request, the reading and the callers' expected
 * rows together.
 */
#include "geometry_measured.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "attrib/attrib_store.h"
#include "box_models.h"

namespace fs = std::filesystem;

namespace geometry_measured {

std::string Write(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

const std::vector<std::string> kColumns = {"Length", "Width", "Thickness",
                                           "Size",   "Area",  "Volume"};

std::map<std::string, Texts> Measured(const std::string& file, modelimport::ImportOptions options,
                                      std::vector<std::string>* warnings) {
  // Each number is the list's size plus one, so `options.attributes` must come in empty for Length
  // to be 1 and Volume 6, the numbers read back below.
  for (const std::string& column : kColumns)
    options.attributes.push_back(
        {column, static_cast<std::int32_t>(options.attributes.size() + 1)});
  scene::Scene scene;
  std::string error;
  std::map<std::string, Texts> texts;
  EXPECT_TRUE(modelimport::ImportModel(file, options, scene, error, warnings)) << error;
  scene.ForEach([&](scene::SceneNode& node, int) {
    // Nodes of one name would append to the same row, giving twelve texts, so names must differ.
    Texts& row = texts[node.Name()];
    for (std::size_t i = 0; i < kColumns.size(); ++i)
      row.push_back(GetAttribText(&node, static_cast<std::int32_t>(i + 1)));
  });
  return texts;
}

std::string ObjCubes(const std::vector<std::pair<std::string, std::map<int, std::string>>>& cubes) {
  std::string out;
  int base = 1;
  for (const auto& [name, corners] : cubes) {
    out += "o " + name + "\n";
    // Bits 0, 1 and 2 of i give x, y and z: corner 5 is "1 0 1".
    for (int i = 0; i < 8; ++i) {
      const auto replaced = corners.find(i);
      out += "v " +
             (replaced != corners.end() ? replaced->second
                                        : std::string(i & 1 ? "1" : "0") + " " +
                                              (i & 2 ? "1" : "0") + " " + (i & 4 ? "1" : "0")) +
             "\n";
    }
    for (const auto& face : box_models::Faces(box_models::Box{}))
      out += "f " + std::to_string(base + face[0]) + " " + std::to_string(base + face[1]) + " " +
             std::to_string(base + face[2]) + " " + std::to_string(base + face[3]) + "\n";
    // OBJ counts vertices from 1 through the whole file, so the second cube's corners start at 9.
    base += 8;
  }
  return out;
}

}  // namespace geometry_measured
