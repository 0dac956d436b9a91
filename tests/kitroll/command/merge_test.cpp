// kitroll merge: censuses made apart, in JSON, folded into the census that one run over all
// their inputs gives, byte for byte in every format; and the censuses that it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "census_files.h"
#include "run_kitroll.h"

using kitroll_test::Join;
using kitroll_test::NodeText;
using kitroll_test::ObjModel;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;
using kitroll_test::WriteSketch;

namespace {

using Args = std::vector<std::string>;

const std::string kModels = KIT_TESTMODELS_DIR;
const std::string kNestedBoxes = kModels + "/Collada/anims_with_full_rotations_between_keys.DAE";

// Every output the census has: three formats, of all inputs or of each on its own.
const std::vector<Args> kForms = {{},
                                  {"--format", "csv"},
                                  {"--format", "json"},
                                  {"--per-file"},
                                  {"--per-file", "--format", "csv"},
                                  {"--per-file", "--format", "json"}};

std::string Shown(const Args& args) {
  std::string text;
  for (const std::string& a : args) text += " " + a;
  return text;
}

// The census of `inputs` in JSON (with `layout`: --per-file or nothing), written below `dir`.
std::string Piece(const TempFolder& dir, const std::string& name, const Args& inputs,
                  const Args& options, const Args& layout = {}, int exitCode = 0) {
  const std::string path = dir.Path() + "/" + name;
  const RunResult r = RunKitroll(Join(Join(Join(Join({"census"}, inputs), options), layout),
                                      {"--format", "json", "-o", path}));
  EXPECT_EQ(r.exitCode, exitCode) << name << ": " << r.err;
  return path;
}

// What a census says on stderr but what belongs to its own run: the lines of what its
// folders' walks skipped, which stay with the censuses that walked them, the count of its
// refusals at the end and the hint at copy names of its models. The merge of its pieces
// says the rest.
std::string WithoutRunLines(const std::string& err) {
  static const std::regex count(
      "kitroll: [0-9]+ (of [0-9]+ inputs( and [0-9]+ folders?)?|folders?) refused\n");
  std::string kept;
  for (std::size_t at = 0; at < err.size();) {
    const std::size_t end = std::min(err.find('\n', at), err.size() - 1) + 1;
    const std::string line = err.substr(at, end - at);
    if (line.find(" skipped: no model format") == std::string::npos &&
        line.find(" look like copies of ") == std::string::npos && !std::regex_match(line, count))
      kept += line;
    at = end;
  }
  return kept;
}

// kitroll merge of each set of pieces gives, in every form, what one census of `inputs` gives:
// its output, what it could not count as it says it, and its exit code.
// The forms run side by side, as each run waits mostly on its own reading.
void ExpectOneRun(const Args& inputs, const Args& options, const std::vector<Args>& pieceSets,
                  const std::string& label, int censusExit = 0) {
  struct Runs {
    RunResult one;
    std::vector<RunResult> merged;
  };
  std::vector<std::future<Runs>> forms;
  for (const Args& form : kForms)
    forms.push_back(std::async(std::launch::async, [&, form] {
      Runs runs{RunKitroll(Join(Join(Join({"census"}, inputs), options), form)), {}};
      for (const Args& pieces : pieceSets)
        runs.merged.push_back(RunKitroll(Join(Join({"merge"}, pieces), form)));
      return runs;
    }));
  for (std::size_t f = 0; f < kForms.size(); ++f) {
    const Runs runs = forms[f].get();
    const std::string shown = label + Shown(kForms[f]);
    EXPECT_EQ(runs.one.exitCode, censusExit) << shown << ": " << runs.one.err;
    for (std::size_t p = 0; p < runs.merged.size(); ++p) {
      EXPECT_EQ(runs.merged[p].exitCode, censusExit)
          << shown << ", pieces " << p << ": " << runs.merged[p].err;
      EXPECT_EQ(runs.merged[p].err, WithoutRunLines(runs.one.err)) << shown << ", pieces " << p;
      EXPECT_EQ(runs.merged[p].out, runs.one.out) << shown << ", pieces " << p;
    }
  }
}

}  // namespace

// One run over several inputs merges groups of one name across them, so its census is no sum
// of theirs; the fold gives the one run's rows all the same, however the pieces were cut.
TEST(KitrollMerge, PiecesGiveTheOneRunWhereGroupsOfOneNameMergeAcrossInputs) {
  TempFolder dir;
  const std::vector<NodeText> texts{{"Board01", 1, "oak"},       {"Board03", 1, "pine"},
                                    {"Board03", 2, "matt"},      {"Lamp02", 1, ""},
                                    {"Bracket02", 1, "caf\xe9"}, {"Shelf02", 2, "Regal AG"}};
  // An open group with a closed one and a linked child in it, linked children at top level,
  // then a second shelf whose texts differ from the first's.
  const std::string shelves = WriteSketch(
      dir, "shelves.json",
      "Shelf01[Board01 Board02(Bracket01) Box01[Nail01 Nail02]] Lamp01(Bulb01) Shelf02[Board03 "
      "Box02[Nail03]] Bracket02 Lamp02",
      texts, {"Shelf01"});
  const std::string moreShelves =
      WriteSketch(dir, "more.json", "Lamp03 Box03[Screw01] Shelf03[Board04]", {}, {});
  // The second file's gate merges into the first's, so its post is not visited and the
  // second post starts an entry of its own, whose member the file alone never counts.
  const std::string gate = WriteSketch(dir, "gate.json", "Gate01[Bar01]");
  const std::string gates = WriteSketch(dir, "gates.json", "Gate02[Post01[Peg01]] Post02[Cap01]");

  struct Case {
    std::string label;
    Args inputs;
    Args options;
    std::string tsv;  // the one run's census, where the case shows it
  };
  const std::vector<Case> cases{
      {"nested boxes twice", {kNestedBoxes, kNestedBoxes}, {}, "Box\t3\n  Box001-Pivot\t1\n"},
      {"a head merged in its own file",
       {gate, gates},
       {},
       "Gate\t2\n  Bar\t1\nPost\t1\n  Cap\t1\n"},
      {"open groups, links, texts",
       {shelves, moreShelves, shelves},
       {"--columns", "Material,Finish"},
       ""},
      {"split", {shelves, moreShelves}, {"--columns", "Material,Finish", "--split"}, ""},
      {"no explode", {shelves, gates, moreShelves}, {"--no-explode", "--columns", "Material"}, ""},
      {"flat", {gates, shelves, gate}, {"--flat", "--columns", "Finish"}, ""},
      {"flat, split and sorted",
       {gates, shelves, gate},
       {"--flat", "--split", "--sort", "-Count,Material", "--columns", "Material,Finish"},
       ""},
      {"top rows, no texts",
       {shelves, gate},
       {"--no-subgroups", "--ignore-attributes", "--columns", "Material"},
       ""},
      {"loose names",
       {std::string(KIT_SAMPLES_DIR) + "/workbench.gltf", shelves,
        std::string(KIT_SAMPLES_DIR) + "/workbench.fbx"},
       {"--loose-names"},
       ""},
      {"named by mesh",
       {std::string(KIT_SAMPLES_DIR) + "/workbench.fbx", std::string(KIT_SAMPLES_DIR) + "/bom.gltf",
        std::string(KIT_SAMPLES_DIR) + "/workbench.gltf"},
       {"--name-by", "mesh", "--columns", "shape"},
       ""},
  };
  for (const Case& c : cases) {
    if (!c.tsv.empty()) {
      EXPECT_EQ(RunKitroll(Join(Join({"census"}, c.inputs), c.options)).out, c.tsv);
    }
    // Each input on its own, and all of them in one census of each file.
    Args alone;
    for (std::size_t i = 0; i < c.inputs.size(); ++i)
      alone.push_back(Piece(dir, c.label + std::to_string(i) + ".json", {c.inputs[i]}, c.options));
    const std::string perFile = Piece(dir, c.label + ".json", c.inputs, c.options, {"--per-file"});
    ExpectOneRun(c.inputs, c.options, {alone, {perFile}}, c.label);
  }

  // A merge in JSON is a census like any other, to merge again.
  const std::string gates2 = dir.Path() + "/gates2.json";
  const RunResult twice =
      RunKitroll({"merge", Piece(dir, "g.json", {gate}, {}), Piece(dir, "gs.json", {gates}, {}),
                  "--format", "json", "-o", gates2});
  EXPECT_EQ(twice.exitCode, 0) << twice.err;
  ExpectOneRun({gate, gates, shelves}, {}, {{gates2, Piece(dir, "s.json", {shelves}, {})}},
               "a merge merged again");

  // What a sum of the files' censuses gives instead: 2 and 2.
  const RunResult perFile = RunKitroll({"census", kNestedBoxes, kNestedBoxes, "--per-file"});
  EXPECT_EQ(perFile.out, kNestedBoxes + "\nBox\t2\n  Box001-Pivot\t1\n\n" + kNestedBoxes +
                             "\nBox\t2\n  Box001-Pivot\t1\n");
}

// The test models cut in two halves of their folders, as two machines would census them.
TEST(KitrollMerge, HalvesOfTheTestModelFolderGiveOneRunOfIt) {
  TempFolder dir;
  Args first, second;
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(kModels))
    if (entry.is_directory()) folders.push_back(entry.path().string());
  std::sort(folders.begin(), folders.end());
  for (std::size_t i = 0; i < folders.size(); ++i)
    (i < folders.size() / 2 ? first : second).push_back(folders[i]);
  // Exit 4: some of the test models are broken on purpose.
  const Args pieces{Piece(dir, "first.json", first, {}, {"--per-file"}, 4),
                    Piece(dir, "second.json", second, {}, {"--per-file"}, 4)};
  ExpectOneRun(Join(first, second), {}, {pieces}, "test models", 4);
}

TEST(KitrollMerge, RefusesWhatIsNoCensusOfItsOwnOrWasMadeOtherwiseNamingItAndWritingNothing) {
  TempFolder dir;
  const std::string scene = WriteSketch(dir, "scene.json", "Box01 Box02[Nail01]");
  const std::string good = Piece(dir, "good.json", {scene}, {});
  const std::string goodText = ReadBytes(good);
  auto write = [&](const std::string& name, const std::string& text) {
    return dir.Write(name, text);
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = goodText;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  std::string twoIds =
      replaced("\"attributes\": []",
               "\"attributes\": [{\"id\": 1, \"name\": \"A\"}, {\"id\": 1, \"name\": \"B\"}]");
  twoIds.insert(twoIds.find("{\"name\": \"Box01\"}") + 16, ", \"texts\": [\"x\", \"y\"]");
  // Flat, sorted by a column that it does not have.
  std::string flatSorted = replaced("\"flat\": false", "\"flat\": true");
  const std::string noSort = "\"sort\": null";
  flatSorted.replace(flatSorted.find(noSort), noSort.size(), "\"sort\": \"Width\"");
  const std::string fifo = dir.Path() + "/fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file;
    std::string message;  // what stderr says after "kitroll: FILE"
  };
  const std::vector<Case> cases{
      {dir.Path() + "/missing.json", ": does not exist"},
      {write("truncated.json", goodText.substr(0, goodText.size() / 2)), ":"},
      {write("broken.json", "{\n  \"version\": 2,\n  \"columns\": [,]\n}\n"),
       ":3:15: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"},
      {write("nul.json", replaced("\"Box01\"", std::string("\"Box\0\"", 6))), ":"},
      {write("old.json", "{\"columns\": [], \"rows\": []}"),
       ": made by an older kitroll, without the record of what it counted: make it again with "
       "this one"},
      {write("newer.json", replaced("\"version\": 2", "\"version\": 3")),
       ": version: 3, where this kitroll reads version 2"},
      {scene, ": not a census of kitroll in JSON"},
      {write("norecord.json", "{\"version\": 2, \"columns\": [], \"rows\": []}"),
       ": census: missing"},
      {write("unknown.json", replaced("\"split\": false", "\"split\": false, \"order\": true")),
       ": census.options.order: unknown member"},
      {write("sortflag.json", replaced("\"sort\": null", "\"sort\": true")),
       ": census.options.sort: expected a string or null"},
      {write("sortnothing.json", replaced("\"sort\": null", "\"sort\": \"\"")),
       ": census.options.sort: must not be empty"},
      {write("sortunflat.json", replaced("\"sort\": null", "\"sort\": \"Count\"")),
       ": census.options.sort: --sort is for --flat, whose rows are not nested in groups"},
      {write("sortnocolumn.json", flatSorted),
       ": census.options.sort: --sort: \"Width\" is no column: the columns are Name, Count, each "
       "with a leading - for descending"},
      {write("level.json",
             replaced("\"name\": \"Nail01\", \"level\": 1", "\"name\": \"Nail01\", \"level\": 2")),
       ": census.inputs[0].nodes[2].level: more than one below the node before"},
      {write("nogroup.json",
             replaced("\"name\": \"Box02\", \"group\": true", "\"name\": \"Box02\"")),
       ": census.inputs[0].nodes[2].level: below a node that is no group"},
      {write("wide.json", replaced("\"Nail01\"", "\"Nail\\u0416\"")),
       ": census.inputs[0].nodes[2].name: a character beyond U+00FF, which is no byte of the "
       "host's text"},
      {write("refusedobject.json", replaced("\"refused\": []", "\"refused\": {}")),
       ": refused: expected an array"},
      {write("refusedwhy.json",
             replaced("\"refused\": []", "\"refused\": [{\"path\": \"a.obj\", \"why\": \"x\"}]")),
       ": refused[0].why: unknown member"},
      {write("refusednoreason.json",
             replaced("\"refused\": []", "\"refused\": [{\"path\": \"a.obj\"}]")),
       ": refused[0].reason: missing"},
      {write("refusednumber.json",
             replaced("\"refused\": []", "\"refused\": [{\"path\": 7, \"reason\": \"x\"}]")),
       ": refused[0].path: expected a string"},
      {Piece(dir, "flat.json", {scene}, {"--flat"}),
       ": cannot be merged with " + good + ": made with --flat, " + good + " without"},
      {Piece(dir, "loose.json", {scene}, {"--loose-names"}),
       ": cannot be merged with " + good + ": made with --loose-names, " + good + " without"},
      {Piece(dir, "named.json", {scene}, {"--name-by", "Part"}),
       ": cannot be merged with " + good + ": made with --name-by Part, " + good +
           " without --name-by"},
      {write("nameless.json", replaced("\"nameBy\": null", "\"nameBy\": \"\"")),
       ": census.options.nameBy: must not be empty"},
      {write("yards.json", replaced("\"units\": \"mm\"", "\"units\": \"yd\"")),
       ": census.options.units: expected one of mm, cm, m, in, ft"},
      {write("nofileunits.json", replaced("\"fileUnits\": \"mm\"", "\"fileUnits\": null")),
       ": census.options.fileUnits: expected a string"},
      {write("assumedmaybe.json", replaced("\"nodes\": [", "\"unitAssumed\": 1, \"nodes\": [")),
       ": census.inputs[0].unitAssumed: expected true or false"},
      {fifo, ": is a FIFO, not a file"},
      // Two columns of one id show one text: a node cannot hold two.
      {write("twoids.json", twoIds),
       ": census.inputs[0].nodes[0].texts[1]: differs from texts[0], of the same attribute id 1"},
      {Piece(dir, "columns.json", {scene}, {"--columns", "Material", "--no-explode"}),
       ": cannot be merged with " + good + ": made with --no-explode, " + good +
           " without; attributes 1 Material, " + good + "'s none"},
  };
  const std::string target = dir.Path() + "/merged.txt";
  for (const Case& c : cases) {
    // First or after a good census: named either way, and nothing written.
    for (const Args& pieces : {Args{c.file}, Args{good, c.file}}) {
      if (pieces.size() == 1 && c.message.find("cannot be merged") != std::string::npos) continue;
      const RunResult r = RunKitroll(Join(Join({"merge"}, pieces), {"-o", target}));
      EXPECT_EQ(r.exitCode, 4) << c.file;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("kitroll: " + c.file + c.message, 0), 0u) << r.err;
      EXPECT_FALSE(std::filesystem::exists(target)) << c.file;
    }
  }
  // A census made before --loose-names, --name-by, --sort, the units and the rounding were
  // recorded was made without them, in millimetres.
  const std::string older =
      write("older.json",
            replaced(",\n      \"looseNames\": false,\n      \"fractions\": false,\n      "
                     "\"nameBy\": null,\n      \"sort\": null,\n      \"units\": \"mm\",\n      "
                     "\"fileUnits\": \"mm\",\n      \"round\": null",
                     ""));
  const RunResult fromOlder = RunKitroll({"merge", good, older});
  EXPECT_EQ(fromOlder.exitCode, 0) << fromOlder.err;
  EXPECT_EQ(fromOlder.out, RunKitroll({"merge", good, good}).out);
  const RunResult intoInput = RunKitroll({"merge", good, "-o", good});
  EXPECT_EQ(intoInput.exitCode, 2);
  EXPECT_EQ(ReadBytes(good), goodText);
}

// Censuses of sizes in other units never fold into one row: refused, naming both units. One
// without sizes is the same in any unit. The merge keeps the units, and the models whose
// unit was taken.
TEST(KitrollMerge, SizesInOtherUnitsAreRefused) {
  TempFolder dir;
  const std::string model = dir.Write("boxes.obj", ObjModel({"Box01", "Box02"}));
  const std::string gltf = std::string(KIT_SAMPLES_DIR) + "/bookcase.gltf";
  const std::string length = "--columns=Length";
  struct Case {
    Args first, second;
    std::string refusal;  // after "SECOND: cannot be merged with FIRST: "; empty: merged
  };
  const Case cases[] = {
      {{length}, {length, "--units", "in"}, "made with --units in, FIRST with --units mm"},
      {{length, "--units", "ft"},
       {length, "--units", "cm"},
       "made with --units cm, FIRST with --units ft"},
      {{length},
       {length, "--file-units", "in"},
       "made with --file-units in, FIRST with --file-units mm"},
      {{"--name-by", "size"},
       {"--name-by", "size", "--units", "m"},
       "made with --units m, FIRST with --units mm"},
      {{}, {"--units", "in", "--file-units", "cm"}, ""},
      {{length, "--units", "in"}, {length, "--units", "in"}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string first = Piece(dir, std::to_string(++n) + "a.json", {model}, c.first);
    const std::string second = Piece(dir, std::to_string(n) + "b.json", {model}, c.second);
    const RunResult r = RunKitroll({"merge", first, second});
    if (c.refusal.empty()) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.out, RunKitroll(Join(Join({"census", model, model}, c.first), {})).out);
      continue;
    }
    std::string refusal = c.refusal;
    refusal.replace(refusal.find("FIRST"), 5, first);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.err,
              "kitroll: " + second + ": cannot be merged with " + first + ": " + refusal + "\n");
    EXPECT_EQ(r.out, "");
  }
  // The merge in JSON says the units, and which models took the file units.
  const RunResult merged =
      RunKitroll({"merge", Piece(dir, "obj.json", {model}, {length, "--units", "in"}),
                  Piece(dir, "gltf.json", {gltf}, {length, "--units", "in"}), "--format", "json"});
  EXPECT_EQ(merged.exitCode, 0) << merged.err;
  const std::string units =
      "\"units\": {\n    \"sizes\": \"in\",\n    \"assumed\": {\n      "
      "\"unit\": \"mm\",\n      \"paths\": [\n        \"" +
      model + "\"\n      ]\n    },\n    \"rounding\": null\n  }";
  EXPECT_NE(merged.out.find(units), std::string::npos) << merged.out;
  EXPECT_NE(merged.out.find("\"units\": \"in\",\n      \"fileUnits\": \"mm\""), std::string::npos);
}

// What the censuses could not count is said as the one census says it, and fails the merge
// as it fails the census; a hand-made record's control characters do not reach the TSV.
TEST(KitrollMerge, SaysTheCensusesRefusalsAndShowsControlCharactersAsTheCensusDoes) {
  TempFolder dir;
  const std::string model = dir.Write("boxes.obj", ObjModel({"Box01", "Box02"}));
  const std::string broken = dir.Write("broken.obj", "garbage");
  const std::string piece = dir.Path() + "/piece.json";
  const RunResult census = RunKitroll({"census", model, broken, "--format", "json", "-o", piece});
  ASSERT_EQ(census.exitCode, 4);
  for (const Args& form : kForms) {
    if (std::find(form.begin(), form.end(), "--per-file") != form.end()) continue;
    const RunResult one = RunKitroll(Join({"census", model, broken}, form));
    const RunResult merged = RunKitroll(Join({"merge", piece}, form));
    EXPECT_EQ(merged.exitCode, 4) << Shown(form);
    EXPECT_EQ(merged.err, WithoutRunLines(one.err)) << Shown(form);
    EXPECT_EQ(merged.out, one.out) << Shown(form);
  }
  std::string text = ReadBytes(piece);
  const std::size_t at = text.find("{\"name\": \"Box01\"}");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 17, "{\"name\": \"Ghost\\u0009\\u001b[2J\\n01\"}");
  const RunResult raw = RunKitroll({"merge", dir.Write("raw.json", text)});
  EXPECT_EQ(raw.out, "Ghost??[2J?\t1\nBox\t1\n");
}
