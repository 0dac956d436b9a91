// kitroll's command line: help, refused arguments, and the outputs that the options pick.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_kitroll.h"

using kitroll_test::ObjModel;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;

// Runs the kitroll program through RunKitroll with one argument list after another and compares
// its exit code, stdout and stderr with fixed text. Where there are many inputs of one kind, a
// test lists them in a table of local Case structs and a loop holds each row to the same
// expectations. The tests that need models write them into a TempFolder first, and its path then
// appears in the expected text. The tests share no state, so each can run alone and in any order.
TEST(KitrollCommandLine, HelpGoesToStdoutWithTheExitCodes) {
  // The same two phrases are looked for in all three helps, so a subcommand's own help has to
  // mention census and the exit codes just as the top-level help does.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"census", "--help"},
        std::vector<std::string>{"properties", "--help"}}) {
    const RunResult r = RunKitroll(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("census"), std::string::npos) << r.out;
    // Only the beginning of the exit code line is held here; the codes after 1 can be reworded
    // without failing this test.
    EXPECT_NE(r.out.find("Exit codes: 0 done, 1 the output could not be written"),
              std::string::npos)
        << r.out;
  }
  // Each option with a default names it.
  const std::string census = RunKitroll({"census", "--help"}).out;
  // Some of these fragments stop before the closing bracket, as "one per core, " does, so whatever
  // follows the comma is not compared and may differ between machines.
  for (const char* says :
       {"--memory-limit MB", "(default 2048)", "--time-limit S", "(default 60)", "--jobs N",
        "(default: one per core, ", "--readers-memory MB", "(default: the memory available)",
        "tsv (the default", "--raw-csv", "--bom", "(- is stdout)"})
    EXPECT_NE(census.find(says), std::string::npos) << says << " in\n" << census;
  EXPECT_NE(RunKitroll({"properties", "--help"}).out.find("--readers-memory MB"),
            std::string::npos);
}

// Every column that the geometry gives, as `kitroll properties` lists them.
TEST(KitrollCommandLine, HelpListsTheColumnsOfTheGeometry) {
  // The fragment holds no newline, so a help text that wraps anywhere inside it fails, even with
  // all the words in place.
  for (const char* command : {"census", "diff"}) {
    const std::string help = RunKitroll({command, "--help"}).out;
    EXPECT_NE(help.find("(also length, width, thickness, size, area, volume, mesh and shape, "
                        "which the geometry gives"),
              std::string::npos)
        << help;
  }
}

TEST(KitrollCommandLine, VersionGoesToStdout) {
  const RunResult r = RunKitroll({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  // regex_match has to cover the whole output: "kitroll 2" and "kitroll 1.4.0" pass with their one
  // newline, while "kitroll 1.4-beta", a missing newline or a second line fails.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("kitroll [0-9]+(\\.[0-9]+)*\n"))) << r.out;
}

// Each refusal has to come from the arguments alone: this test writes none of the files that the
// rows name.
TEST(KitrollCommandLine, BadArgumentsExitTwoWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    // A fragment that may stand anywhere in stderr. It also labels the row when the exit code is
    // wrong.
    std::string says;
  };
  // Rows that pin a less obvious rule: "Material,Finish,material" is a repeat because case is
  // ignored, and the second spelling is the one quoted. "Count,-count" is a repeat too, since the
  // dash gives a direction and is no part of the name. "Name," ends in an empty entry, which is
  // refused and not dropped. 51 letters are one more than a column name may have. With
  // --ignore-attributes, Material is no longer there to sort by, so the columns named are Name and
  // Count only.
  const std::vector<Case> cases{
      {{}, "kitroll: a command is needed: census, properties, diff, merge or cut\n"},
      {{"count", "x.obj"},
       "kitroll: \"count\" is no command: the commands are census, properties, diff, merge and "
       "cut"},
      {{"diff", "a.txt", "-dash.txt"}, "(kitroll diff -- -dash.txt)"},
      {{"census"}, "INPUT is required"},
      {{"census", "-dash.obj"},
       "kitroll: -dash.obj: no such option; an input whose name starts with a dash goes after -- "
       "(kitroll census -- -dash.obj) or is named ./-dash.obj"},
      {{"properties", "x.fbx", "-o", "-out.tsv", "-dash.fbx"}, "(kitroll properties -- -dash.fbx)"},
      {{"census", "x.obj", "--time-limit", "1.5"},
       "--time-limit: 1.5: not a whole number from 1 "
       "to 86400"},
      {{"census", "x.obj", "--memory-limit", "0"}, "--memory-limit: 0: not a whole number"},
      {{"census", "x.obj", "--jobs", "2.5"}, "--jobs: 2.5: not a whole number from 1 to 1024"},
      {{"census", "x.obj", "--bom"}, "--bom is for --format csv only"},
      {{"census", "x.obj", "--bom", "--format", "json"}, "--bom is for --format csv only"},
      {{"census", "x.obj", "--columns", "Material,Finish,material"},
       "--columns: \"material\" is given twice"},
      {{"census", "x.obj", "--format", "xml"}, "--format: xml not in {tsv,export,csv,json,html}"},
      {{"diff", "a.txt", "b.txt", "--format", "export"}, "--format: export not in {tsv,csv,json}"},
      {{"census", "x.obj", "--jobs", "0"}, "--jobs"},
      {{"census", "x.obj", "--time-limit", "soon"}, "--time-limit"},
      {{"census", "x.obj", "--bogus"}, "--bogus"},
      {{"census", "x.obj", "-o"}, "-o"},
      {{"census", "x.obj", "--host", "--format", "csv"}, "--host"},
      {{"census", "x.obj", "--host", "--format", "html"}, "csv|json|html"},
      {{"census", "x.obj", "--host", "--flat"}, "--host"},
      {{"census", "x.obj", "--host", "--split"}, "no --split"},
      {{"census", "x.obj", "--raw-csv"}, "--raw-csv is for --format csv"},
      {{"census", "x.obj", "--sort", "Count"}, "--sort is for --flat, whose rows are not nested"},
      {{"census", "x.obj", "--flat", "--sort", "Material", "--columns", "Length"},
       "--sort: \"Material\" is no column: the columns are Name, Count, Length, each with a "
       "leading - for descending"},
      {{"census", "x.obj", "--flat", "--sort", "Material", "--columns", "Material",
        "--ignore-attributes"},
       "--sort: \"Material\" is no column: the columns are Name, Count, each"},
      {{"census", "x.obj", "--flat", "--sort", "Count,-count"},
       "--sort: \"-count\" is given twice"},
      {{"census", "x.obj", "--flat", "--sort", "Name,"}, "--sort: \"\" is no column"},
      {{"census", "x.obj", "--readers-memory", "0"}, "--readers-memory"},
      {{"census", "x.obj", "--columns", "Material,,Finish"}, "--columns: \"\" is no column name"},
      {{"census", "x.obj", "--columns", "Part number"}, "\"Part number\" is no column name"},
      {{"census", "x.obj", "--columns", std::string(51, 'N')}, "at most 50 characters"},
      {{"census", "x.obj", "--columns", "A", "--attributes", "a.att"}, "excludes"},
      {{"properties"}, "INPUT is required"},
      {{"properties", "x.obj", "--format", "csv"}, "--format: csv not in {tsv,json}"},
      {{"census", "x.obj", "--units", "yd"}, "--units: yd not in {mm,cm,m,in,ft}"},
      {{"properties", "x.obj", "--file-units", "MM"}, "--file-units: MM not in {mm,cm,m,in,ft}"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunKitroll(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    // A refusal leaves stdout empty, so a script that reads it never takes an error for a census.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    // The option library's words too.
    EXPECT_EQ(r.err.rfind("kitroll: ", 0), 0u) << r.err;
  }
}

// An option or command that is none names the nearest that is, when one is near.
TEST(KitrollCommandLine, UnknownOptionsNameTheNearestKnownOne) {
  // Unlike the fragments of the test above, the text here is compared whole, so a row without "did
  // you mean" also proves that no suggestion was made.
  struct Case {
    std::vector<std::string> args;
    std::string first;  // the first line of stderr
  };
  // The misspellings drop a letter (--colums), swap two (--fromat) or fall one short (--al).
  // "--bogus" and "-x" are near nothing and get no suggestion. For "--jbos=3" the message quotes
  // the argument with its value but suggests the bare option. The last row is a known option
  // without its value, which is reported under its long name, --output.
  const std::vector<Case> cases{
      {{"census", "x.obj", "--colums", "A"},
       "kitroll: unknown option --colums; did you mean --columns?"},
      {{"--verison"}, "kitroll: unknown option --verison; did you mean --version?"},
      {{"census", "x.obj", "--jbos=3"}, "kitroll: unknown option --jbos=3; did you mean --jobs?"},
      {{"properties", "x.obj", "--fromat", "json"},
       "kitroll: unknown option --fromat; did you mean --format?"},
      {{"diff", "a.txt", "b.txt", "--al"}, "kitroll: unknown option --al; did you mean --all?"},
      {{"merge", "a.json", "--per-files"},
       "kitroll: unknown option --per-files; did you mean --per-file?"},
      {{"census", "x.obj", "--bogus"}, "kitroll: unknown option --bogus"},
      {{"census", "x.obj", "-x"}, "kitroll: unknown option -x"},
      // A value that starts with a dash is no option, attached or not.
      {{"census", "x.obj", "-o", "-out.tsv", "--loose-name"},
       "kitroll: unknown option --loose-name; did you mean --loose-names?"},
      {{"census", "x.obj", "-o-out.tsv", "--flta"},
       "kitroll: unknown option --flta; did you mean --flat?"},
      {{"cesus", "x.obj"},
       "kitroll: \"cesus\" is no command: the commands are census, properties, diff, merge and "
       "cut; did you mean census?"},
      {{"census", "x.obj", "-o"}, "kitroll: --output: 1 required OUT missing"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunKitroll(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.first;
    EXPECT_EQ(r.out, "");
    // Equality, not find: a second complaint about the same command line would fail the row.
    EXPECT_EQ(r.err, c.first + "\nRun with --help for more information.\n");
  }
}

// --host works in a folder of its own in TMPDIR; one that cannot be made is named.
TEST(KitrollCommandLine, HostRunNamesTheTemporaryFolder) {
  TempFolder dir;
  const std::string model = dir.Write("m.obj", ObjModel({"Box01"}));
  kitroll_test::RunOptions options;
  // The folder itself exists but "nowhere" in it is never made, so creating anything below it
  // fails whichever user runs the test.
  options.environment = {"TMPDIR=" + dir.Path() + "/nowhere"};
  const RunResult r = RunKitroll({"census", model, "--host"}, options);
  // 1 and not 2: the arguments are in order, and it is the run that fails.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  // The words after the last colon are the system's text for ENOENT.
  EXPECT_EQ(r.err, "kitroll: cannot make a temporary folder in " + dir.Path() +
                       "/nowhere (TMPDIR): No such file or directory\n");
}

// One pair of inputs goes through every output shape below, so the expected counts can be checked
// against each other. The digits that end a name are dropped before counting: Cart01 and Cart02
// are both Cart.
TEST(KitrollCommandLine, FormatsPerFileAndFlatComeFromTheOptions) {
  TempFolder dir;
  // One group, Cart01, with two wheels in it, and a third wheel outside any group.
  const std::string a = dir.Write(
      "a.json",
      "{ \"nodes\": [ { \"name\": \"Cart01\", \"group\": true, \"children\": ["
      " { \"name\": \"Wheel01\" }, { \"name\": \"Wheel02\" } ] }, { \"name\": \"Wheel03\" } ] }");
  const std::string b = dir.Write("b.obj", ObjModel({"Wheel04", "Cart02"}));

  const RunResult tsv = RunKitroll({"census", a, b});
  // Cart01 and Cart02 share the first row. The indented Wheel row is the pair inside Cart01; the
  // last row is Wheel03 and Wheel04, which belong to no group.
  EXPECT_EQ(tsv.out, "Cart\t2\n  Wheel\t2\nWheel\t2\n");

  const RunResult csv = RunKitroll({"census", a, b, "--format", "csv"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  // Two carts of two wheels each are four wheels to make.
  EXPECT_EQ(csv.out, "Level,Name,Count,Total\r\n0,Cart,2,2\r\n1,Wheel,2,4\r\n0,Wheel,2,2\r\n");

  // CSV keeps a spreadsheet from running a name as a formula, unless told not to.
  const std::string formula = dir.Write("f.obj", ObjModel({"=1+2x01", "-Cart01"}));
  // The guard is an apostrophe before a name that begins with = or -. The closing 01 of each name
  // is gone here as well, so "=1+2x01" becomes "'=1+2x".
  EXPECT_EQ(RunKitroll({"census", formula, "--format", "csv"}).out,
            "Level,Name,Count,Total\r\n0,'=1+2x,1,1\r\n0,'-Cart,1,1\r\n");
  EXPECT_EQ(RunKitroll({"census", formula, "--format", "csv", "--raw-csv"}).out,
            "Level,Name,Count,Total\r\n0,=1+2x,1,1\r\n0,-Cart,1,1\r\n");

  const RunResult json = RunKitroll({"census", a, b, "--format", "json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  // Checked before parsing, because parse throws on bad text and the failure would then not show
  // the output.
  ASSERT_TRUE(nlohmann::json::accept(json.out)) << json.out;
  const nlohmann::json rows = nlohmann::json::parse(json.out).at("rows");
  // An ASSERT, since rows is const and indexing a const JSON array past its end is undefined.
  ASSERT_EQ(rows.size(), 2u) << json.out;
  EXPECT_EQ(rows[0].at("name"), "Cart");
  EXPECT_EQ(rows[0].at("count"), 2);
  EXPECT_EQ(rows[0].at("rows")[0].at("name"), "Wheel");
  EXPECT_EQ(rows[1].at("count"), 2);

  // Flat: every Wheel in one row, the group members among them.
  const RunResult flat = RunKitroll({"census", a, b, "--flat"});
  EXPECT_EQ(flat.exitCode, 0) << flat.err;
  // Wheel01 to Wheel04, counted as objects whatever their parent.
  EXPECT_EQ(flat.out, "Cart\t2\nWheel\t4\n");

  // Per file: each input's own census under its path, in input order, in any format.
  const RunResult perFile = RunKitroll({"census", a, b, "--per-file"});
  EXPECT_EQ(perFile.exitCode, 0) << perFile.err;
  // A blank line parts the two files, and each path stands as it was given. The second file's
  // Wheel comes before its Cart, the order of its objects, though the merged census starts with
  // Cart.
  EXPECT_EQ(perFile.out, a + "\nCart\t1\n  Wheel\t2\nWheel\t1\n\n" + b + "\nWheel\t1\nCart\t1\n");
  const RunResult perFileFlat = RunKitroll({"census", a, b, "--per-file", "--flat"});
  // For the first file, the two wheels in the cart and the loose one make 3.
  EXPECT_EQ(perFileFlat.out, a + "\nCart\t1\nWheel\t3\n\n" + b + "\nWheel\t1\nCart\t1\n");
  const RunResult perFileJson = RunKitroll({"census", a, b, "--per-file", "--format", "json"});
  ASSERT_TRUE(nlohmann::json::accept(perFileJson.out)) << perFileJson.out;
  // Per file, the JSON's top level holds "files" in place of "rows".
  const nlohmann::json files = nlohmann::json::parse(perFileJson.out).at("files");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].at("path"), a);
  EXPECT_EQ(files[1].at("path"), b);
}

// -o's extension names the format where --format does not; one that --format contradicts is
// said, one that the command cannot write is refused.
TEST(KitrollCommandLine, OutputExtensionNamesTheFormat) {
  TempFolder dir;
  const std::string model = dir.Write("m.obj", ObjModel({"Box01", "Box02"}));
  struct Case {
    std::vector<std::string> args;
    std::string output;  // below dir
    int exitCode;
    // An empty string matches any content, so the refused row claims nothing about the file.
    std::string starts;  // what the output starts with
    // The whole of stderr, with @ where the full output path goes, as the folder's name is known
    // only at run time. Empty means that the run must print nothing there.
    std::string err;
  };
  // The extension's case does not matter (parts.JSON, parts.TSV). Where --format and the extension
  // disagree, --format wins with a note and exit 0. Line ends tell the two tab-separated formats
  // apart: tsv writes "Box\t2\n", export "Box\t2\r\n". Only a format that the command cannot write
  // at all exits with 2.
  const std::vector<Case> cases{
      {{"census", model}, "parts.csv", 0, "Level,Name,Count,Total\r\n", ""},
      {{"census", model}, "parts.JSON", 0, "{\n", ""},
      {{"census", model}, "page.htm", 0, "<!DOCTYPE html>", ""},
      {{"census", model}, "parts.txt", 0, "Box\t2\n", ""},
      {{"census", model, "--format", "tsv"},
       "parts.csv",
       0,
       "Box\t2\n",
       "kitroll: @: written as tsv, as --format asks\n"},
      {{"census", model, "--format", "csv"}, "parts.csv", 0, "Level,Name,Count,Total\r\n", ""},
      // No extension names the module's bytes; they are TSV, as it saves them in .txt.
      {{"census", model, "--format", "export"}, "parts.txt", 0, "Box\t2\r\n", ""},
      {{"census", model, "--format", "export"}, "parts.TSV", 0, "Box\t2\r\n", ""},
      {{"census", model, "--format", "export"},
       "parts.csv",
       0,
       "Box\t2\r\n",
       "kitroll: @: written as export, as --format asks\n"},
      {{"properties", model}, "list.json", 0, "{\n", ""},
      {{"diff", model, model}, "changes.json", 0, "{", ""},
      {{"properties", model},
       "list.csv",
       2,
       "",
       "kitroll: -o @: kitroll properties writes no csv, only tsv or json (--format)\n"
       "Run with --help for more information.\n"},
  };
  for (const Case& c : cases) {
    const std::string output = dir.Path() + "/" + c.output;
    const RunResult r = RunKitroll(kitroll_test::Join(c.args, {"-o", output}));
    EXPECT_EQ(r.exitCode, c.exitCode) << c.output;
    std::string err = c.err;
    // Replaces the first @ only, which is enough because no row has more than one.
    if (const std::size_t at = err.find('@'); at != std::string::npos) err.replace(at, 1, output);
    EXPECT_EQ(r.err, err);
    // A file shorter than the expected start yields a shorter string, so the comparison fails and
    // substr does not throw.
    EXPECT_EQ(kitroll_test::ReadBytes(output).substr(0, c.starts.size()), c.starts) << c.output;
    // Several rows write parts.csv; without this, one row's leftover could satisfy the next.
    std::remove(output.c_str());
  }
}
