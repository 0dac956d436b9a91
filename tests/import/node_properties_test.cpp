// Attribute texts from the nodes' own properties, through ImportModel and its reader
// process: FBX properties and UserProperties lines, glTF 2 extras, the first mesh's
// material, and the texts as the attribute editor could store them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "attrib/attrib_store.h"
#include "import/model_import.h"
#include "import/property_list.h"
#include "property_models.h"

namespace fs = std::filesystem;

using modelimport::ImportModel;
using modelimport::ImportOptions;
using modelimport::NodeProperty;
using modelimport::PropertySource;
using property_models::Fbx;
using property_models::Gltf;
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

const std::string kLong(140, 'x');

std::string FbxTable() {
  return Fbx({{"Table01",
               {"\"InheritType\", \"enum\", \"\", \"\",1",
                "\"Material\", \"KString\", \"\", \"U\", \"pine\"",
                "\"Legs\", \"int\", \"Integer\", \"U\",4",
                "\"Weight\", \"double\", \"Number\", \"U\",12.1",
                "\"Painted\", \"bool\", \"\", \"U\",1", "\"Waxed\", \"bool\", \"\", \"U\",0",
                "\"Serial\", \"ULongLong\", \"\", \"U\",123456789012",
                "\"Where\", \"Vector3D\", \"Vector\", \"U\",1,2,3",
                "\"Wood\", \"KString\", \"\", \"U\", \"Kiefer gl\xc3\xa4nzend\tge\xc3\xb6lt\"",
                "\"Notes\", \"KString\", \"\", \"U\", \"" + kLong + "\"",
                "\"UDP3DSMAX\", \"KString\", \"\", \"U\", "
                "\"Supplier = Acme Ltd&cr;&lf;Finish=oiled &cr;&lf;Legs = 9&cr;&lf;no line\""},
               "wood"},
              {"Chair01", {}, "oak"},
              {"Null01", {"\"Supplier\", \"KString\", \"\", \"U\", \"\""}, ""}});
}

std::string GltfTable() {
  return Gltf({{"Table01",
                "{\"Material\":\"birch\",\"legs\":4,\"weight\":0.1,\"big\":-5,"
                "\"huge\":18446744073709551615,\"painted\":false,\"list\":[1,2],"
                "\"obj\":{\"a\":1},\"nothing\":null,\"notes\":\"" +
                    kLong + "\"}",
                "oak"},
               {"Chair01", "{\"supplier\":\"Acme\"}", "beech"},
               {"Stool01", "", ""}});
}

struct TextCase {
  const char* node;
  const char* column;
  std::optional<std::string> text;
};

TEST(NodeProperties, AttributeTextsComeFromTheNodesProperties) {
  const struct {
    std::string file;
    std::vector<TextCase> texts;
    std::string cutProperty;
  } models[] = {
      {Write("table.fbx", FbxTable()),
       {
           // Names compared without case; the node's own entry before the mesh's material.
           {"Table01", "MATERIAL", "pine"},
           {"Table01", "legs", "4"},
           // The FBX reader keeps a double as a float: its shortest form.
           {"Table01", "Weight", "12.1"},
           {"Table01", "Painted", "true"},
           {"Table01", "Waxed", "false"},
           {"Table01", "Serial", "123456789012"},
           {"Table01", "Where", std::nullopt},
           // UTF-8 as Latin-1, a tab as '?'.
           {"Table01", "Wood", "Kiefer gl\xe4nzend?ge\xf6lt"},
           {"Table01", "Notes", std::string(131, 'x')},
           // UserProperties lines, trimmed; the node's own Legs goes first.
           {"Table01", "Supplier", "Acme Ltd"},
           {"Table01", "Finish", "oiled"},
           {"Table01", "no line", std::nullopt},
           {"Table01", "Missing", std::nullopt},
           {"Table01", "IsNull", "false"},
           {"Chair01", "material", "oak"},
           {"Chair01", "Supplier", std::nullopt},
           {"Null01", "Supplier", ""},
           {"Null01", "material", std::nullopt},
       },
       "Notes"},
      {Write("table.gltf", GltfTable()),
       {
           {"Table01", "material", "birch"},
           {"Table01", "Legs", "4"},
           {"Table01", "Weight", "0.1"},
           {"Table01", "Big", "-5"},
           {"Table01", "Huge", "18446744073709551615"},
           {"Table01", "Painted", "false"},
           {"Table01", "List", std::nullopt},
           {"Table01", "Obj", std::nullopt},
           {"Table01", "Nothing", std::nullopt},
           {"Table01", "Notes", std::string(131, 'x')},
           {"Chair01", "Supplier", "Acme"},
           {"Chair01", "Material", "beech"},
           {"Stool01", "Material", std::nullopt},
       },
       "notes"},
  };
  for (const auto& model : models) {
    SCOPED_TRACE(model.file);
    ImportOptions options;
    for (const TextCase& c : model.texts)
      options.attributes.push_back(
          {c.column, static_cast<std::int32_t>(options.attributes.size() + 1)});
    scene::Scene scene;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ImportModel(model.file, options, scene, error, &warnings)) << error;
    for (std::size_t i = 0; i < model.texts.size(); ++i) {
      const TextCase& c = model.texts[i];
      SCOPED_TRACE(std::string(c.node) + " " + c.column);
      scene::SceneNode* node = Find(scene, c.node);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(GetAttribText(node, static_cast<std::int32_t>(i + 1)), c.text);
      // Exactly the chunk that the attribute editor writes: the text and one NUL.
      const AppDataChunk* chunk = node->GetAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID,
                                                        static_cast<std::uint32_t>(i + 1));
      if (c.text) {
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->length, c.text->size() + 1);
        EXPECT_EQ(static_cast<const char*>(chunk->data)[c.text->size()], '\0');
      }
    }
    EXPECT_EQ(warnings,
              std::vector<std::string>{model.file + ": node \"Table01\": property \"" +
                                       model.cutProperty + "\": text cut to 131 characters"});
  }
}

TEST(NodeProperties, WithoutATableTheImportIsAsBefore) {
  const std::string file = Write("plain.fbx", FbxTable());
  scene::Scene scene;
  std::string error;
  ASSERT_TRUE(ImportModel(file, ImportOptions(), scene, error)) << error;
  scene.ForEach([](scene::SceneNode& n, int) { EXPECT_TRUE(n.Chunks().empty()) << n.Name(); });
}

TEST(NodeProperties, ManyCutTextsAreToldInAFewLines) {
  std::vector<property_models::GltfNode> nodes;
  for (int i = 1; i <= 5; ++i)
    nodes.push_back({"Long0" + std::to_string(i), "{\"note\":\"" + kLong + "\"}", ""});
  const std::string file = Write("long.gltf", Gltf(nodes));
  ImportOptions options;
  options.attributes = {{"Note", 1}};
  scene::Scene scene;
  std::string error;
  std::vector<std::string> warnings;
  ASSERT_TRUE(ImportModel(file, options, scene, error, &warnings)) << error;
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          file + ": node \"Long01\": property \"note\": text cut to 131 characters",
                          file + ": node \"Long02\": property \"note\": text cut to 131 characters",
                          file + ": node \"Long03\": property \"note\": text cut to 131 characters",
                          file + ": 2 more property texts were cut to 131 characters"}));
}

TEST(NodeProperties, ListingTellsTheFormatsKeysApart) {
  ImportOptions options;
  options.listProperties = true;
  scene::Scene scene;
  std::string error;
  ASSERT_TRUE(ImportModel(Write("list.fbx", FbxTable()), options, scene, error)) << error;
  const std::vector<NodeProperty> listed = modelimport::ListedProperties(*Find(scene, "Table01"));
  auto find = [&](const std::string& name) {
    for (const NodeProperty& p : listed)
      if (p.name == name) return std::optional<NodeProperty>(p);
    return std::optional<NodeProperty>();
  };
  const struct {
    const char* name;
    PropertySource source;
    const char* type;
    std::optional<std::string> text;
  } expected[] = {
      {"InheritType", PropertySource::kFormat, "integer", "1"},
      {"IsNull", PropertySource::kFormat, "boolean", "false"},
      {"Legs", PropertySource::kFile, "integer", "4"},
      {"Where", PropertySource::kFile, "vector", std::nullopt},
      {"Supplier", PropertySource::kFile, "string", "Acme Ltd"},
      {"material", PropertySource::kMesh, "string", "wood"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const std::optional<NodeProperty> p = find(e.name);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->source, e.source);
    EXPECT_EQ(p->type, e.type);
    EXPECT_EQ(p->text, e.text);
  }
  EXPECT_TRUE(modelimport::ListedProperties(*Find(scene, "Null01")).size() >= 2);
}

TEST(PropertyList, ComesBackWholeAndRefusesBrokenBytes) {
  const std::vector<NodeProperty> list = {
      {std::string("a\0b", 3), PropertySource::kFile, "string", std::string("\xff\0", 2)},
      {"Where", PropertySource::kFormat, "vector", std::nullopt},
      {"material", PropertySource::kMesh, "string", ""}};
  const std::string bytes = modelimport::EncodePropertyList(list);
  std::vector<NodeProperty> back;
  ASSERT_TRUE(modelimport::DecodePropertyList(bytes, back));
  ASSERT_EQ(back.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(back[i].name, list[i].name);
    EXPECT_EQ(back[i].source, list[i].source);
    EXPECT_EQ(back[i].type, list[i].type);
    EXPECT_EQ(back[i].text, list[i].text);
  }
  // A cut list gives fewer entries or none.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    std::vector<NodeProperty> part;
    if (modelimport::DecodePropertyList(bytes.substr(0, cut), part)) {
      EXPECT_LT(part.size(), list.size()) << cut;
    }
  }
  std::string badSource = bytes;
  badSource[4] = 'z';
  EXPECT_FALSE(modelimport::DecodePropertyList(badSource, back));
}

}  // namespace
