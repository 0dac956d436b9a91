// kitroll census over model files, scene files and folders: the census the module saves,
// one census of several inputs, and what happens to inputs that cannot be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "run_kitroll.h"

using kitroll_test::Join;
using kitroll_test::ObjModel;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunOptions;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;

namespace fs = std::filesystem;

namespace {

const std::string kModels = KIT_TESTMODELS_DIR;

std::string Group(const std::string& head, const std::vector<std::string>& members,
                  const std::string& material = "") {
  std::string text = "{ \"name\": \"" + head + "\", \"group\": true, ";
  if (!material.empty())
    text +=
        "\"appData\": [ { \"classId\": [539238377, 411584528], \"superClassId\": 4128, "
        "\"subId\": 1, \"text\": \"" +
        material + "\" } ], ";
  text += "\"children\": [";
  for (std::size_t i = 0; i < members.size(); ++i)
    text += (i ? ", " : " ") + std::string("{ \"name\": \"") + members[i] + "\" }";
  return text + " ] }";
}

std::string Scene(const std::vector<std::string>& nodes) {
  std::string text = "{ \"nodes\": [";
  for (std::size_t i = 0; i < nodes.size(); ++i) text += (i ? ", " : " ") + nodes[i];
  return text + " ] }";
}

std::string Node(const std::string& name) {
  return "{ \"name\": \"" + name + "\" }";
}

}  // namespace

// The module's own saved censuses of real models (the win32 tree's end-to-end cases),
// which kitroll must give byte for byte.
TEST(KitrollCensus, RealModelsGiveTheModulesSavedCensus) {
  const std::string cases = std::string(KIT_CENSUS_UI_DIR) + "/census_cases.txt";
  std::ifstream in(cases);
  ASSERT_TRUE(in) << cases;
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, model;
    std::getline(fields, name, '\t');
    std::getline(fields, model, '\t');
    std::vector<std::string> args{"census", kModels + "/" + model, "--format", "export"};
    for (std::string option; fields >> option;)
      args.push_back(option == "parts.att" ? std::string(KIT_SAMPLES_DIR) + "/parts.att" : option);
    const RunResult r = RunKitroll(args);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out,
              ReadBytes(std::string(KIT_CENSUS_UI_DIR) + "/census_expected/" + name + ".txt"))
        << name;
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

// Text for terminals and scripts: a name that fits Latin-1 and one beyond it both in UTF-8,
// a text's tab and line break as '?', every line ending in LF; the module's export keeps its
// bytes. A saved TSV of either kind reads back as the census it is.
TEST(KitrollCensus, DefaultTsvIsUtf8WithLfAndTheExportTheModulesBytes) {
  TempFolder dir;
  const std::string lid = "\xD0\x9A\xD1\x80\xD1\x8B\xD1\x88\xD0\xBA\xD0\xB0";
  const std::string model = dir.Write("m.obj", ObjModel({"B\xC3\xB6"
                                                         "den",
                                                         lid}));
  // A scene file's texts keep their bytes; a model's lose their control characters.
  const std::string scene =
      dir.Write("s.json",
                "{ \"nodes\": [ { \"name\": \"B\\u00f6den01\", \"appData\": [ { \"classId\": "
                "[539238377, 411584528], \"superClassId\": 4128, \"subId\": 1, \"text\": "
                "\"two\\nlines\\tand a tab\" } ] } ] }");
  const std::string att = dir.Write("n.att", "1 Note\n");
  const RunResult tsv = RunKitroll({"census", model, scene, "--attributes", att});
  EXPECT_EQ(tsv.exitCode, 0) << tsv.err;
  const std::string boden =
      "B\xC3\xB6"
      "den";
  EXPECT_EQ(tsv.out, boden + "\t2\t \n" + lid + "\t1\t \n");
  const RunResult texts = RunKitroll({"census", scene, model, "--attributes", att});
  EXPECT_EQ(texts.out, boden + "\t2\ttwo?lines?and a tab\n" + lid + "\t1\t \n");
  // cut -f2 of every line is its count.
  for (std::size_t start = 0, end; (end = texts.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = texts.out.substr(start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
  }
  const RunResult exported =
      RunKitroll({"census", scene, model, "--attributes", att, "--format", "export"});
  EXPECT_EQ(exported.out,
            "B\xF6"
            "den\t2\ttwo\r\nlines\tand a tab\r\n" +
                lid + "\t1\t \r\n");

  const RunResult perFile = RunKitroll({"census", model, "--per-file"});
  EXPECT_EQ(perFile.out, model + "\n" + boden + "\t1\n" + lid + "\t1\n");
  EXPECT_EQ(RunKitroll({"census", model, "--per-file", "--format", "export"}).out,
            model +
                "\r\nB\xF6"
                "den\t1\r\n" +
                lid + "\t1\r\n");

  // Saved as TSV, export and JSON, each is the same census to diff.
  const std::string json = dir.Path() + "/c.json";
  const std::string text = dir.Path() + "/c.tsv";
  const std::string bytes = dir.Path() + "/c.txt";
  ASSERT_EQ(RunKitroll({"census", model, "-o", json}).exitCode, 0);
  ASSERT_EQ(RunKitroll({"census", model, "-o", text}).exitCode, 0);
  ASSERT_EQ(RunKitroll({"census", model, "-o", bytes, "--format", "export"}).exitCode, 0);
  for (const auto& [older, newer] : {std::pair{json, text}, std::pair{text, bytes}}) {
    const RunResult same = RunKitroll({"diff", older, newer});
    EXPECT_EQ(same.exitCode, 0) << older << " " << newer << ": " << same.out << same.err;
  }

  // The module writes a text's control characters as they are, where its lines could not be
  // told apart: --host's TSV refuses them before the host runs.
  const RunResult host = RunKitroll({"census", scene, "--attributes", att, "--host"});
  EXPECT_EQ(host.exitCode, 1);
  EXPECT_EQ(host.out, "");
  EXPECT_NE(host.err.find("control character"), std::string::npos) << host.err;
  EXPECT_NE(host.err.find("--format export"), std::string::npos) << host.err;
}

TEST(KitrollCensus, SeveralInputsMakeOneCensusWithGroupsAcrossFiles) {
  TempFolder dir;
  const std::vector<std::string> bike1{"Wheel01", "Wheel02", "Frame01"};
  const std::vector<std::string> bike2{"Wheel03", "Wheel04", "Frame02"};
  const std::string a =
      dir.Write("a.json", Scene({Group("Bike01", bike1, "steel"), Node("Crate01")}));
  const std::string b = dir.Write("b.obj", ObjModel({"Crate02", "Crate03", "Lamp01"}));
  const std::string c = dir.Write("c.JSON", Scene({Group("Bike02", bike2, "alu"), Node("Lamp02")}));
  const std::string whole = dir.Write(
      "whole.json",
      Scene({Group("Bike01", bike1, "steel"), Node("Crate01"), Node("Crate02"), Node("Crate03"),
             Node("Lamp01"), Group("Bike02", bike2, "alu"), Node("Lamp02")}));
  const std::string att = dir.Write("parts.att", "1 Material\n");

  const RunResult merged = RunKitroll({"census", a, b, c, "--attributes", att});
  EXPECT_EQ(merged.exitCode, 0) << merged.err;
  // The bikes' wheels and frames are alike: only their materials go unshown.
  EXPECT_EQ(merged.err,
            "kitroll: Bike: 2 objects in 2 variants of Material, the row shows the first's texts; "
            "--split lists each\n");
  EXPECT_EQ(merged.out, "Bike\t2\tsteel\n  Wheel\t2\t \n  Frame\t1\t \nCrate\t3\t \nLamp\t2\t \n");
  EXPECT_EQ(merged.out, RunKitroll({"census", whole, "--attributes", att}).out);

  // The order of the inputs is the scene's order: the first Bike counted is c's.
  const RunResult reversed = RunKitroll({"census", c, b, a, "--attributes", att});
  EXPECT_EQ(reversed.out, "Bike\t2\talu\n  Wheel\t2\t \n  Frame\t1\t \nLamp\t2\t \nCrate\t3\t \n");

  const RunResult notExploded = RunKitroll({"census", a, b, c, "--no-explode"});
  EXPECT_EQ(notExploded.out, "Bike\t2\nCrate\t3\nLamp\t2\n");
  const RunResult top =
      RunKitroll({"census", a, b, c, "--no-subgroups", "--ignore-attributes", "--attributes", att});
  EXPECT_EQ(top.out, "Bike\t2\nCrate\t3\nLamp\t2\n");
}

TEST(KitrollCensus, UnnamedObjectsAreNumberedPerFile) {
  const std::string cubes = kModels + "/FBX/cubes_nonames.fbx";
  const RunResult twice = RunKitroll({"census", cubes, cubes});
  EXPECT_EQ(twice.exitCode, 0) << twice.err;
  EXPECT_EQ(twice.out, "Object\t8\n");
}

TEST(KitrollCensus, FolderGivesItsModelsInPathOrderAndCountsTheSkipped) {
  TempFolder dir;
  // Byte order: "B/..." before "a.obj" before "b/...", subfolders in place.
  dir.Write("parts/b/z.obj", ObjModel({"Zed01"}));
  dir.Write("parts/a.obj", ObjModel({"Ant01"}));
  dir.Write("parts/B/y.OBJ", ObjModel({"Yak01"}));
  dir.Write("parts/notes.txt", "not a model");
  dir.Write("parts/scene.json", Scene({Node("Json01")}));
  dir.Write("parts/README", "no extension");
  const std::string folder = dir.Path() + "/parts";
  const std::string extra = dir.Write("extra.obj", ObjModel({"Ant02", "Emu01"}));

  const RunResult r = RunKitroll({"census", extra, folder, "--per-file"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "kitroll: " + folder + ": 3 files skipped: no model format\n");
  const std::vector<std::string> order{extra, folder + "/B/y.OBJ", folder + "/a.obj",
                                       folder + "/b/z.obj"};
  std::size_t at = 0;
  for (const std::string& path : order) {
    const std::size_t found = r.out.find(path, at);
    EXPECT_NE(found, std::string::npos) << path << " in order in:\n" << r.out;
    at = found == std::string::npos ? at : found;
  }
  const RunResult merged = RunKitroll({"census", extra, folder});
  EXPECT_EQ(merged.out, "Ant\t2\nEmu\t1\nYak\t1\nZed\t1\n");
}

// A folder walk takes a file by its extension, but where several formats share it (.xml),
// only what a reader recognises by its content is a model: the rest are skipped files. A
// file of one format's extension (.obj, .gltf) is that format's, and refused, named, when it
// cannot be read; so is what a reader takes up by its content and fails on, and any file
// the user names.
TEST(KitrollCensus, FolderWalkSkipsFilesThatNoReaderRecognises) {
  TempFolder dir;
  const std::string folder = dir.Path() + "/aircraft";
  dir.Write("aircraft/plane.obj", ObjModel({"Wing01", "Wing02"}));
  const std::string xml = dir.Write("aircraft/plane.xml",
                                    "<?xml version=\"1.0\"?>\n<PropertyList><path>plane.obj</path>"
                                    "</PropertyList>\n");
  dir.Write("aircraft/cockpit/panel.xml", "<?xml version=\"1.0\"?>\n<PropertyList/>\n");
  dir.Write("aircraft/README", "no extension");
  const std::string skipped = "kitroll: " + folder + ": 3 files skipped: no model format\n";

  const RunResult walk = RunKitroll({"census", folder});
  EXPECT_EQ(walk.exitCode, 0) << walk.err;
  EXPECT_EQ(walk.out, "Wing\t2\n");
  EXPECT_EQ(walk.err, skipped);

  const std::string gltf =
      "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
      "\"nodes\":[{\"name\":\"Tail\"}]}";
  ASSERT_EQ(RunKitroll({"census", dir.Write("whole.gltf", gltf)}).out, "Tail\t1\n");
  struct Broken {
    std::string name;
    std::string bytes;
  };
  const std::vector<Broken> brokens{
      // A 3DS file by its first bytes, broken after them.
      {"broken.3ds", std::string("MM\xff\xff\xff\x7f", 6)},
      {"cut.gltf", gltf.substr(0, gltf.size() / 2)},
      {"cut.glb", "glTF"},
      {"notes.obj", "this is no model\n"},
      {"empty.ply", ""},
  };
  for (const Broken& b : brokens) {
    const std::string broken = dir.Write("aircraft/" + b.name, b.bytes);
    const RunResult refused = RunKitroll({"census", folder});
    EXPECT_EQ(refused.exitCode, 4) << b.name;
    EXPECT_EQ(refused.out, "Wing\t2\n");
    // Said as it is refused, before the folder's files are all read; counted again last.
    EXPECT_EQ(refused.err.find("kitroll: " + broken + ": cannot be imported: "), 0u) << refused.err;
    const std::string end = skipped + "kitroll: 1 of 2 inputs refused\n";
    EXPECT_EQ(refused.err.substr(refused.err.size() - std::min(end.size(), refused.err.size())),
              end)
        << refused.err;
    fs::remove(broken);
  }

  const RunResult named = RunKitroll({"census", xml});
  EXPECT_EQ(named.exitCode, 4);
  EXPECT_EQ(named.err, "kitroll: " + xml +
                           ": cannot be imported: No suitable reader found for "
                           "the file format of file \"" +
                           xml + "\".\n");

  const RunResult descriptions = RunKitroll({"census", folder + "/cockpit"});
  EXPECT_EQ(descriptions.exitCode, 4);
  EXPECT_EQ(descriptions.err, "kitroll: " + folder +
                                  "/cockpit: 1 file skipped: no model format\n"
                                  "kitroll: " +
                                  folder +
                                  "/cockpit: no model file in it\n"
                                  "kitroll: 1 folder refused\n");
}

// JSON carries what stderr and exit code 4 tell: each input that could not be counted.
TEST(KitrollCensus, JsonListsTheRefusedInputs) {
  TempFolder dir;
  const std::string good = dir.Write("good.obj", ObjModel({"Box01"}));
  const std::string missing = dir.Path() + "/missing.3ds";
  dir.Write("empty/notes.txt", "x");
  const std::string empty = dir.Path() + "/empty";
  // In the order of the inputs as given, a folder where it stands.
  const nlohmann::json refused = {{{"path", missing}, {"reason", "does not exist"}},
                                  {{"path", empty}, {"reason", "no model file in it"}}};
  for (const char* layout : {"--per-file", "--flat"}) {
    const RunResult r = RunKitroll({"census", good, missing, empty, "--format", "json", layout});
    EXPECT_EQ(r.exitCode, 4) << layout;
    ASSERT_TRUE(nlohmann::json::accept(r.out)) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out).at("refused"), refused) << layout;
  }
  const RunResult clean = RunKitroll({"census", good, "--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(clean.out).at("refused"), nlohmann::json::array());
}

TEST(KitrollCensus, BadInputsAreNamedAndTheOthersStillCounted) {
  TempFolder dir;
  const std::string good = dir.Write("good.obj", ObjModel({"Box01", "Box02"}));
  const std::string broken = dir.Write("broken.obj", "this is no model\n");
  const std::string badScene = dir.Write("bad.json", "{ \"nodes\": [ { \"name\": \"\" } ] }");
  const std::string missing = dir.Path() + "/missing.3ds";
  dir.Write("empty/notes.txt", "x");
  const std::string emptyFolder = dir.Path() + "/empty";
  // Readers that give up on a broken file without a word of their own.
  const std::string cutOgex =
      dir.Write("cut.ogex", ReadBytes(kModels + "/OpenGEX/Example.ogex").substr(0, 1000));
  std::string zip = ReadBytes(kModels + "/3MF/box.3mf");
  zip.replace(733, 4, 4, '\0');
  const std::string broken3mf = dir.Write("broken.3mf", zip);
  const std::string noReason =
      ": cannot be imported: the format's reader read no scene from it and gave no reason (the "
      "file may be broken or cut short)\n";

  struct Case {
    std::string input;
    std::string message;  // what stderr must hold
  };
  const std::vector<Case> cases{
      {missing, "kitroll: " + missing + ": does not exist\n"},
      {broken, "kitroll: " + broken + ": cannot be imported: "},
      {badScene, "kitroll: " + badScene + ": nodes[0].name: must not be empty\n"},
      {emptyFolder, "kitroll: " + emptyFolder + ": no model file in it\n"},
      {cutOgex, "kitroll: " + cutOgex + noReason},
      {broken3mf, "kitroll: " + broken3mf + noReason},
  };
  for (const Case& c : cases) {
    const RunResult alone = RunKitroll({"census", c.input});
    EXPECT_EQ(alone.exitCode, 4) << c.input;
    EXPECT_EQ(alone.out, "") << c.input;
    EXPECT_NE(alone.err.find(c.message), std::string::npos) << alone.err;

    const RunResult among = RunKitroll({"census", good, c.input, good});
    EXPECT_EQ(among.exitCode, 4) << c.input;
    EXPECT_EQ(among.out, "Box\t4\n") << c.input;
    EXPECT_NE(among.err.find(c.message), std::string::npos) << among.err;
  }
  const RunResult perFile = RunKitroll({"census", missing, good, "--per-file"});
  EXPECT_EQ(perFile.exitCode, 4);
  EXPECT_EQ(perFile.out, good + "\nBox\t2\n");
}

TEST(KitrollCensus, AttributeFileIsReadAsWindowsTextMode) {
  TempFolder dir;
  const std::string scene = dir.Write("scene.json",
                                      "{ \"nodes\": [ { \"name\": \"Box01\", \"appData\": ["
                                      " { \"classId\": [539238377, 411584528], \"superClassId\": "
                                      "4128, \"subId\": 1, \"text\": \"oak\" },"
                                      " { \"classId\": [539238377, 411584528], \"superClassId\": "
                                      "4128, \"subId\": 2, \"text\": \"waxed\" },"
                                      " { \"classId\": [539238377, 411584528], \"superClassId\": "
                                      "4128, \"subId\": 3, \"text\": \"red\" } ] } ] }");
  struct Case {
    std::string name;
    std::string bytes;
    std::string census;
  };
  const std::vector<Case> cases{
      {"crlf", "1 Material\r\n2 Finish\r\n", "Box\t1\toak\twaxed\n"},
      {"ctrl-z ends the text",
       "1 Material\r\n\x1a"
       "2 Finish\r\n",
       "Box\t1\toak\n"},
      {"ctrl-z inside a line", "1 Mate\x1arial\n2 Finish\n", "Box\t1\toak\n"},
      {"lone cr kept", "1 Material\r2 Finish\n3 Colour\n", "Box\t1\toak\tred\n"},
  };
  for (const Case& c : cases) {
    const std::string att = dir.Write(c.name + ".att", c.bytes);
    const RunResult r = RunKitroll({"census", scene, "--attributes", att});
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.census) << c.name;
  }

  const std::string missing = dir.Path() + "/none.att";
  const RunResult r = RunKitroll({"census", scene, "--attributes", missing});
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kitroll: " + missing + ": does not exist\n");
  const RunResult folder = RunKitroll({"census", scene, "--attributes", dir.Path()});
  EXPECT_EQ(folder.exitCode, 4);
  EXPECT_EQ(folder.err, "kitroll: " + dir.Path() + ": is a folder\n");
}

// The table stays the module's, but each line that is not "ID NAME" is named, and a file
// that gives no attribute at all is refused before any work.
TEST(KitrollCensus, AttributeLinesThatAreNotIdNameAreNamed) {
  TempFolder dir;
  std::string appData;
  for (const auto& [id, text] : {std::pair<int, const char*>{1, "oak"}, {2, "waxed"}, {3, "red"}})
    appData += std::string(appData.empty() ? "" : ", ") +
               "{ \"classId\": [539238377, 411584528], \"superClassId\": 4128, \"subId\": " +
               std::to_string(id) + ", \"text\": \"" + text + "\" }";
  const std::string scene = dir.Write(
      "scene.json", "{ \"nodes\": [ { \"name\": \"Box01\", \"appData\": [" + appData + "] } ] }");
  struct Case {
    std::string name;
    std::string bytes;
    int exitCode;
    std::string census;
    std::vector<std::string> said;  // after "kitroll: FILE", one line each
  };
  const std::string noAttribute =
      ": no attribute in it: each line is ID NAME, such as \"1 Material\"";
  const std::vector<Case> cases{
      {"plain",
       "1 Material\n\n \t\n  2   Finish  \n+3 Colour\n",
       0,
       "Box\t1\toak\twaxed\tred\n",
       {}},
      {"odd",
       "1 Material\n7 Colour code\nNotes\n42\n3Weight\n123456 Name\n",
       0,
       "Box\t1\toak\t \tred\t \n",
       {":2: not ID NAME: read as 7 Colour", ":3: not ID NAME: skipped", ":4: not ID NAME: skipped",
        ":5: not ID NAME: read as 3 Weight", ":6: not ID NAME: read as 12345 6"}},
      // The module reads 62 characters at a time: the rest of a longer line is a line of its own.
      {"long",
       "1 Material\n" + std::string(62, 'x') + "2 Finish\n",
       0,
       "Box\t1\toak\twaxed\n",
       {":2: not ID NAME: read as 2 Finish"}},
      {"many",
       std::string("1 Material\n") +
           [] {
             std::string lines;
             for (int i = 0; i < 12; ++i) lines += "Notes " + std::to_string(i) + "\n";
             return lines;
           }() +
           "2 Finish",
       0,
       "Box\t1\toak\twaxed\n",
       {":2: not ID NAME: skipped", ":3: not ID NAME: skipped", ":4: not ID NAME: skipped",
        ":5: not ID NAME: skipped", ":6: not ID NAME: skipped", ":7: not ID NAME: skipped",
        ":8: not ID NAME: skipped", ":9: not ID NAME: skipped", ":10: not ID NAME: skipped",
        ":11: not ID NAME: skipped", ": 2 more lines skipped: not ID NAME"}},
      {"names only",
       "Material\nFinish\n",
       4,
       "",
       {":1: not ID NAME: skipped", ":2: not ID NAME: skipped", noAttribute}},
      {"empty", "", 4, "", {noAttribute}},
      {"blank", "\r\n  \r\n", 4, "", {noAttribute}},
  };
  for (const Case& c : cases) {
    const std::string att = dir.Write(c.name + ".att", c.bytes);
    const RunResult r = RunKitroll({"census", scene, "--attributes", att});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.census) << c.name;
    std::string said;
    for (const std::string& line : c.said) said += "kitroll: " + att + line + "\n";
    EXPECT_EQ(r.err, said) << c.name;
  }
}

TEST(KitrollCensus, OneJobAndManyGiveTheSameOutput) {
  TempFolder dir;
  std::vector<std::string> args{"census"};
  for (int i = 0; i < 24; ++i) {
    std::vector<std::string> names;
    for (int j = 0; j <= i % 5; ++j) names.push_back("Part" + std::to_string(i * 10 + j));
    names.push_back("Only" + std::to_string(i));
    args.push_back(dir.Write("m" + std::to_string(i) + ".obj", ObjModel(names)));
  }
  args.push_back(kModels + "/3DS");
  args.push_back(dir.Path() + "/broken.obj");
  dir.Write("broken.obj", "no model\n");
  std::vector<std::string> one = args, many = args;
  one.insert(one.end(), {"--jobs", "1"});
  many.insert(many.end(), {"--jobs", "8"});
  const RunResult a = RunKitroll(one);
  const RunResult b = RunKitroll(many);
  EXPECT_EQ(a.exitCode, 4);
  EXPECT_EQ(b.exitCode, 4);
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.err, b.err);
}

// An input that is no regular file is refused at once: reading a FIFO or a device would
// wait for a writer, or for the time limit.
TEST(KitrollCensus, InputsThatAreNoFilesAreRefusedAtOnce) {
  TempFolder dir;
  const std::string good = dir.Write("good.obj", ObjModel({"Box01", "Box02"}));
  const std::string fifo = dir.Path() + "/fifo.obj";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = dir.Path() + "/socket.obj";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string command;
    std::string input;
    std::string kind;
  };
  const std::vector<Case> cases{
      {"census", fifo, "a FIFO"},
      {"census", "/dev/null", "a character device"},
      {"census", socketPath, "a socket"},
      {"properties", fifo, "a FIFO"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = RunKitroll({c.command, good, c.input, "--time-limit", "20"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.input;
    EXPECT_EQ(r.exitCode, 4) << c.input;
    EXPECT_EQ(r.err, "kitroll: " + c.input + ": is " + c.kind +
                         ", not a file\nkitroll: 1 of 2 inputs refused\n");
    EXPECT_FALSE(r.out.empty());
  }
  ::close(sock);
}

// A folder walk meets what is no regular file as the command line does: one of a model's
// name is refused with its name and reason, any other is a skipped file.
TEST(KitrollCensus, FolderWalkRefusesWhatIsNoFileAsTheCommandLineDoes) {
  TempFolder dir;
  const std::string w = dir.Path() + "/w";
  dir.Write("w/good.obj", ObjModel({"Box01", "Box02"}));
  for (const char* fifo : {"/pipe.obj", "/pipe.txt"})
    ASSERT_EQ(::mkfifo((w + fifo).c_str(), 0600), 0);
  fs::create_symlink(w + "/gone.obj", w + "/dangling.obj");
  fs::create_symlink(dir.Path(), w + "/folder-link");
  const std::string refusals = "kitroll: " + w + "/dangling.obj: is a link to a missing file\n" +
                               "kitroll: " + w + "/pipe.obj: is a FIFO, not a file\n";
  struct Case {
    std::vector<std::string> inputs;
    std::string err;
  };
  const std::vector<Case> cases{
      {{w},
       refusals + "kitroll: " + w +
           ": 2 files skipped: no model format\nkitroll: 2 of 3 inputs refused\n"},
      {{w + "/dangling.obj", w + "/good.obj", w + "/pipe.obj"},
       refusals + "kitroll: 2 of 3 inputs refused\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunKitroll(Join(Join({"census"}, c.inputs), {"--time-limit", "20"}));
    EXPECT_EQ(r.exitCode, 4) << c.inputs[0];
    EXPECT_EQ(r.err, c.err) << c.inputs[0];
    EXPECT_EQ(r.out, "Box\t2\n") << c.inputs[0];
  }
}

// A subfolder that cannot be read is named, and the rest of the folder is still counted.
// Root reads every folder, so a root test runs kitroll as "nobody".
TEST(KitrollCensus, UnreadableSubfolderCostsOnlyItself) {
  TempFolder dir;
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  dir.Write("w/good/a.obj", ObjModel({"Box01", "Box02"}));
  dir.Write("w/z.obj", ObjModel({"Crate01"}));
  dir.Write("w/secret/b.obj", ObjModel({"Lamp01"}));
  dir.Write("w/secret/deeper/c.obj", ObjModel({"Lamp02"}));
  const std::string w = dir.Path() + "/w";
  const std::string secret = w + "/secret";
  ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
  // Copies of kitroll and its reader that "nobody" may start: the build tree may lie where
  // only its owner may enter (a clone in /root).
  const std::string kitroll = dir.Path() + "/bin/kitroll";
  fs::create_directories(dir.Path() + "/bin");
  fs::copy_file(KIT_KITROLL, kitroll);
  fs::copy_file(fs::path(KIT_KITROLL).parent_path() / "model-reader",
                dir.Path() + "/bin/model-reader");
  RunOptions unprivileged;
  unprivileged.unprivileged = true;
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), kitroll);
    return RunProgram(args, unprivileged);
  };
  const int probe = run({"census", secret}).exitCode;
  if (probe == 126 || probe == 127 || probe == 0) {
    ::chmod(secret.c_str(), 0755);
    GTEST_SKIP() << (probe == 0 ? "a folder of mode 000 can be read here"
                                : "kitroll cannot be run as nobody here");
  }
  // Beside it, a file of a shared extension that no reader recognises: what of the folder
  // cannot be read comes first, its skipped files after its files.
  dir.Write("w/notes.xml", "this is no model\n");
  const std::string unreadable = "kitroll: " + secret + ": cannot be read: Permission denied\n";
  const std::string census = "Box\t2\nCrate\t1\n";
  const RunResult properties = RunKitroll({"properties", w + "/good", w + "/z.obj"});
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases{
      {{"census", w}, census},
      {{"census", w + "/"}, census},
      {{"properties", w}, properties.out},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 4) << c.args[1];
    EXPECT_EQ(r.err, unreadable + "kitroll: " + c.args[1] +
                         ": 1 file skipped: no model format\nkitroll: 1 folder refused\n")
        << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
  // JSON lists it with the inputs that could not be counted.
  const nlohmann::json refused = {
      {{"path", secret}, {"reason", "cannot be read: Permission denied"}}};
  for (const char* command : {"census", "properties"}) {
    const RunResult r = run({command, w, "--format", "json"});
    EXPECT_EQ(r.exitCode, 4) << command;
    ASSERT_TRUE(nlohmann::json::accept(r.out)) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out).at("refused"), refused) << command;
  }
  ::chmod(secret.c_str(), 0755);
}

// --jobs starts no more model readers at a time than fit in the memory for them; the other
// jobs wait, and the census is the same.
TEST(KitrollCensus, JobsAreBoundedByTheReadersMemory) {
  TempFolder dir;
  std::vector<std::string> inputs;
  for (int i = 0; i < 6; ++i)
    inputs.push_back(dir.Write("m" + std::to_string(i) + ".obj",
                               ObjModel({"Part" + std::to_string(i), "Box01"})));
  std::vector<std::string> one{"census"};
  one.insert(one.end(), inputs.begin(), inputs.end());
  const std::string census = RunKitroll(one).out;
  ASSERT_FALSE(census.empty());
  struct Case {
    std::string command;
    std::string jobs;
    std::string megabytes;
    std::string note;
  };
  const std::string wait = " MB of memory; the other jobs wait\n";
  const std::vector<Case> cases{
      {"census", "8", "64", "kitroll: --jobs 8: 2 model readers at a time fit in 64" + wait},
      {"census", "4", "1", "kitroll: --jobs 4: 1 model reader at a time fit in 1" + wait},
      {"census", "3", "96", ""},
      {"census", "1024", "4096", ""},
      {"properties", "8", "100", "kitroll: --jobs 8: 3 model readers at a time fit in 100" + wait},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{c.command};
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.insert(args.end(), {"--jobs", c.jobs, "--readers-memory", c.megabytes});
    const RunResult r = RunKitroll(args);
    EXPECT_EQ(r.exitCode, 0) << c.jobs << " " << c.megabytes;
    EXPECT_EQ(r.err, c.note);
    if (c.command == "census") {
      EXPECT_EQ(r.out, census);
    }
  }
}
