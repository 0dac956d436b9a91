// Census columns from the models' own properties, as a user gets them: kitroll census
// with --columns or an attribute file, a scene file written by scene-import, --split, and
// kitroll properties.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "property_models.h"
#include "run_kitroll.h"

using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;
using property_models::Fbx;
using property_models::Gltf;

namespace {

// Two tables of pine, one of birch with a long note, a chair with a supplier in its
// UserProperties text and its material only on its mesh, and a stool without properties.
std::string Workshop() {
  return Fbx({{"Table01",
               {"\"Material\", \"KString\", \"\", \"U\", \"pine\"",
                "\"Supplier\", \"KString\", \"\", \"U\", \"Holz & Co\""},
               "varnish"},
              {"Table02",
               {"\"material\", \"KString\", \"\", \"U\", \"birch\"",
                "\"Supplier\", \"KString\", \"\", \"U\", \"Holz & Co\"",
                "\"Notes\", \"KString\", \"\", \"U\", \"" + std::string(140, 'n') + "\""},
               "varnish"},
              {"Table03", {"\"MATERIAL\", \"KString\", \"\", \"U\", \"pine\""}, "varnish"},
              {"Chair01",
               {"\"UDP3DSMAX\", \"KString\", \"\", \"U\", \"Supplier = Stuhlbau, Inc.&cr;&lf;\""},
               "oak"},
              {"Stool01", {}, ""}});
}

int Kitroll(const std::vector<std::string>& args, const std::string& err, std::string& out) {
  const RunResult r = RunKitroll(args);
  EXPECT_EQ(r.err, err);
  out = r.out;
  return r.exitCode;
}

TEST(KitrollProperties, CensusColumnsComeFromTheProperties) {
  TempFolder dir;
  const std::string model = dir.Write("workshop.fbx", Workshop());
  const std::string att = dir.Write("bom.att", "1 Material\r\n2 Supplier\r\n3 Notes\r\n");
  // The three tables are of two woods, one without a supplier, one with a note: the row
  // shows the first's texts and says so.
  const std::string tables =
      "kitroll: Table: 3 objects in 3 variants of Material, Supplier, Notes, the row shows the "
      "first's texts; --split lists each\n";
  const std::string cut = "kitroll: " + model +
                          ": node \"Table02\": property \"Notes\": text cut to 131 characters\n" +
                          tables;
  std::string columns, attributes;
  EXPECT_EQ(Kitroll({"census", model, "--columns", "Material,Supplier,Notes", "--format", "csv"},
                    cut, columns),
            0);
  EXPECT_EQ(columns,
            "Level,Name,Count,Total,Material,Supplier,Notes\r\n"
            "0,Table,3,3,pine,Holz & Co,\r\n"
            "0,Chair,1,1,oak,\"Stuhlbau, Inc.\",\r\n"
            "0,Stool,1,1,,,\r\n");
  EXPECT_EQ(Kitroll({"census", model, "--attributes", att, "--format", "csv"}, cut, attributes), 0);
  EXPECT_EQ(attributes, columns);

  // The scene file that scene-import writes holds the same texts.
  const std::string scene = dir.Path() + "/workshop.json";
  ASSERT_EQ(std::system(("'" + std::string(KIT_SCENE_IMPORT) + "' '" + model + "' --columns " +
                         "Material,Supplier,Notes -o '" + scene + "' 2>/dev/null")
                            .c_str()),
            0);
  std::string fromScene;
  EXPECT_EQ(Kitroll({"census", scene, "--columns", "Material,Supplier,Notes", "--format", "csv"},
                    tables, fromScene),
            0);
  EXPECT_EQ(fromScene, columns);
  EXPECT_NE(ReadBytes(scene).find("\"text\": \"" + std::string(131, 'n') + "\" }"),
            std::string::npos);

  // --split keeps the birch table apart, and the pine table without a supplier.
  std::string split;
  EXPECT_EQ(Kitroll({"census", model, "--columns", "Material,Supplier", "--split"}, "", split), 0);
  EXPECT_EQ(split,
            "Table\t1\tpine\tHolz & Co\nTable\t1\tbirch\tHolz & Co\nTable\t1\tpine\t \n"
            "Chair\t1\toak\tStuhlbau, Inc.\nStool\t1\t \t \n");
  EXPECT_EQ(Kitroll({"census", model, "--columns", "Material", "--split"}, "", split), 0);
  EXPECT_EQ(split, "Table\t2\tpine\nTable\t1\tbirch\nChair\t1\toak\nStool\t1\t \n");
  // A missing text and an empty one differ too.
  const std::string gltf = dir.Write("blank.gltf", Gltf({{"Box01", "{\"finish\":\"\"}", ""},
                                                         {"Box02", "", ""},
                                                         {"Box03", "{\"finish\":\"\"}", ""}}));
  std::string blank;
  EXPECT_EQ(
      Kitroll({"census", gltf, "--columns", "Finish", "--split", "--format", "json"}, "", blank),
      0);
  const nlohmann::json rows = nlohmann::json::parse(blank)["rows"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["count"], 2);
  EXPECT_EQ(rows[0]["texts"][0], "");
  EXPECT_EQ(rows[1]["count"], 1);
  EXPECT_TRUE(rows[1]["texts"][0].is_null());

  // Without a table the census is the one of a model without properties.
  std::string plain;
  EXPECT_EQ(Kitroll({"census", model}, "", plain), 0);
  EXPECT_EQ(plain, "Table\t3\nChair\t1\nStool\t1\n");
}

TEST(KitrollProperties, PropertiesListsTheNamesOfAllInputs) {
  TempFolder dir;
  const std::string fbx = dir.Write("workshop.fbx", Workshop());
  const std::string gltf = dir.Write(
      "more.gltf",
      Gltf({{"Shelf01", "{\"Supplier\":\"Regal\\nGmbH\",\"Boards\":5,\"Size\":[1,2]}", "ash"}}));
  std::string tsv;
  EXPECT_EQ(Kitroll({"properties", fbx, gltf}, "", tsv), 0);
  // The format's own keys come first on each FBX node, in the reader's order.
  EXPECT_EQ(tsv,
            "Name\tSource\tType\tNodes\tExample\n"
            "UserProperties\tformat\tstring\t5\tSupplier = Stuhlbau, Inc.&cr;&lf;\n"
            "IsNull\tformat\tboolean\t5\tfalse\n"
            "Material\tfile\tstring\t3\tpine\n"
            "Supplier\tfile\tstring\t4\tHolz & Co\n"
            "material\tmesh\tstring\t5\tvarnish\n"
            // Measured from the geometry: the FBX triangles in centimetres, the glTF one in
            // metres.
            "length\tgeometry\tfloat\t5\t10\n"
            "width\tgeometry\tfloat\t5\t10\n"
            "thickness\tgeometry\tfloat\t5\t0\n"
            "size\tgeometry\tstring\t5\t10 x 10 x 0\n"
            "area\tgeometry\tfloat\t5\t50\n"
            // Each mesh's name as the file gives it (the glTF mesh has none), and the
            // fingerprint of its geometry.
            "mesh\tmesh\tstring\t4\tTable01\n"
            "shape\tgeometry\tstring\t5\t1d5b1231d49d\n"
            "Notes\tfile\tstring\t1\t" +
                std::string(131, 'n') +
                "\n"
                "UDP3DSMAX\tformat\tstring\t1\tSupplier = Stuhlbau, Inc.&cr;&lf;\n"
                "Boards\tfile\tinteger\t1\t5\n"
                "Size\tfile\tobject\t1\t\n");
  // An input that cannot be read is named; the others are still listed.
  const std::string missing = dir.Path() + "/missing.fbx";
  std::string rest;
  EXPECT_EQ(
      Kitroll({"properties", missing, gltf},
              "kitroll: " + missing + ": does not exist\nkitroll: 1 of 2 inputs refused\n", rest),
      4);
  EXPECT_NE(rest.find("Boards\tfile\tinteger\t1\t5\n"), std::string::npos) << rest;
  std::string json;
  EXPECT_EQ(
      Kitroll({"properties", gltf, missing, "--format", "json"},
              "kitroll: " + missing + ": does not exist\nkitroll: 1 of 2 inputs refused\n", json),
      4);
  EXPECT_EQ(nlohmann::json::parse(json), nlohmann::json::parse(R"({"properties": [
              {"name": "Supplier", "source": "file", "type": "string", "nodes": 1,
               "example": "Regal?GmbH"},
              {"name": "Boards", "source": "file", "type": "integer", "nodes": 1, "example": "5"},
              {"name": "Size", "source": "file", "type": "object", "nodes": 1, "example": null},
              {"name": "material", "source": "mesh", "type": "string", "nodes": 1,
               "example": "ash"},
              {"name": "length", "source": "geometry", "type": "float", "nodes": 1,
               "example": "1000"},
              {"name": "width", "source": "geometry", "type": "float", "nodes": 1,
               "example": "1000"},
              {"name": "thickness", "source": "geometry", "type": "float", "nodes": 1,
               "example": "0"},
              {"name": "size", "source": "geometry", "type": "string", "nodes": 1,
               "example": "1000 x 1000 x 0"},
              {"name": "area", "source": "geometry", "type": "float", "nodes": 1,
               "example": "500000"},
              {"name": "shape", "source": "geometry", "type": "string", "nodes": 1,
               "example": "1d5b1231d49d"}],
            "refused": [{"path": ")" + missing + R"(", "reason": "does not exist"}]})"));
}

// kitroll properties lists only names that --columns takes, and says which it left out; a
// name it lists is a column that the census fills.
TEST(KitrollProperties, ListsOnlyNamesThatColumnsTake) {
  TempFolder dir;
  const std::string model =
      dir.Write("odd.gltf", Gltf({{"Box01",
                                   "{\"mr displacement method\":\"1\",\"" + std::string(51, 'L') +
                                       "\":\"x\",\"Tab\\tName\":\"t\",\"Wood\":\"oak\"}",
                                   ""}}));
  std::string tsv;
  EXPECT_EQ(Kitroll({"properties", model},
                    "kitroll: 2 property names left out, since no column can take them (one word "
                    "of at most 50 characters): \"mr displacement method\", \"" +
                        std::string(51, 'L') + "\"\n",
                    tsv),
            0);
  EXPECT_EQ(tsv,
            "Name\tSource\tType\tNodes\tExample\nTab?Name\tfile\tstring\t1\tt\n"
            "Wood\tfile\tstring\t1\toak\n");
  std::string census;
  EXPECT_EQ(Kitroll({"census", model, "--columns", "Tab?Name,Wood"}, "", census), 0);
  EXPECT_EQ(census, "Box\t1\tt\toak\n");
  // A real model's 3ds Max names: every name listed is taken.
  const std::string real =
      std::string(KIT_TESTMODELS_DIR) + "/FBX/box_orphant_embedded_texture.fbx";
  const RunResult properties = RunKitroll({"properties", real});
  ASSERT_EQ(properties.exitCode, 0) << properties.err;
  const std::string& listed = properties.out;
  std::string names;
  for (std::size_t at = listed.find('\n') + 1; at < listed.size(); at = listed.find('\n', at) + 1)
    names += (names.empty() ? "" : ",") + listed.substr(at, listed.find('\t', at) - at);
  const RunResult all = RunKitroll({"census", real, "--columns", names});
  EXPECT_EQ(all.exitCode, 0) << names << ": " << all.err;
}

}  // namespace

// A scene file lists nothing, and says why; the models beside it are listed.
TEST(KitrollProperties, SceneFilesSayWhyTheyListNothing) {
  TempFolder dir;
  const std::string scene = dir.Write("garage.json", "{ \"nodes\": [ { \"name\": \"Box01\" } ] }");
  const std::string gltf = dir.Write("more.gltf", Gltf({{"Shelf01", "{\"Boards\":5}", "ash"}}));
  const std::string why = "kitroll: " + scene + ": a scene file has no model properties\n";
  std::string tsv;
  EXPECT_EQ(Kitroll({"properties", scene}, why, tsv), 0);
  EXPECT_EQ(tsv, "Name\tSource\tType\tNodes\tExample\n");
  EXPECT_EQ(Kitroll({"properties", gltf, scene}, why, tsv), 0);
  EXPECT_NE(tsv.find("Boards\tfile\tinteger\t1\t5\n"), std::string::npos) << tsv;
}

// A column or --name-by that no node has is named with the nearest names that nodes have;
// the census goes on, but for --strict.
TEST(KitrollProperties, NamesThatNoNodeHasAreSaid) {
  TempFolder dir;
  const std::string fbx = dir.Write("workshop.fbx", Workshop());
  const std::string att = dir.Write("parts.att", "1 Materail\n2 Supplier\n");
  const std::string output = dir.Path() + "/parts.tsv";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  const std::vector<Case> cases{
      {{"--columns", "Materail,Suplier"},
       0,
       "kitroll: no node has a property \"Materail\"; did you mean \"Material\"?\n"
       "kitroll: no node has a property \"Suplier\"; did you mean \"Supplier\"?\n"},
      // Compared without case; what the geometry gives is known to every model.
      {{"--columns", "MATERIAL,supplier,IsNull,length,Volume,mesh,shape"}, 0, ""},
      {{"--columns", "Xyzzy"}, 0, "kitroll: no node has a property \"Xyzzy\"\n"},
      {{"--name-by", "Suplier"},
       0,
       "kitroll: no node has a property \"Suplier\"; did you mean \"Supplier\"?\n"},
      {{"--name-by", "Supplier", "--columns", "Notse"},
       0,
       "kitroll: no node has a property \"Notse\"; did you mean \"Notes\"?\n"},
      {{"--attributes", att},
       0,
       "kitroll: no node has a property \"Materail\"; did you mean \"Material\"?\n"},
      {{"--columns", "Materail", "--strict"},
       2,
       "kitroll: no node has a property \"Materail\"; did you mean \"Material\"?\n"},
      {{"--columns", "Material", "--strict"}, 0, ""},
  };
  for (const Case& c : cases) {
    // Split, so that the tables of other materials say nothing of their rows.
    const RunResult r =
        RunKitroll(kitroll_test::Join({"census", fbx, "--split", "-o", output}, c.args));
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
    // Written but with --strict.
    EXPECT_EQ(ReadBytes(output).empty(), c.exitCode != 0) << c.args[1];
    std::remove(output.c_str());
  }
}
