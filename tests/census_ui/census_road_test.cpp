// The census from "Select Parts" to the saved file, run by MiniHost scripts on the real
// Kitroll.dlu; the list view is read back and held against the saved census.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "minihost_run.h"

namespace {

using Rows = std::vector<ListDump::Row>;

// Each visible row, its cells joined by tabs, is one line of the saved census.
void ExpectListMatchesFile(const ListDump& list, const std::string& saved) {
  bool allCrLf;
  std::vector<std::string> lines = CrLfLines(saved, &allCrLf);
  EXPECT_TRUE(allCrLf) << "every line ends in CR LF";
  ASSERT_EQ(lines.size(), list.rows.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string joined;
    for (const std::string& cell : list.rows[i].cells)
      joined += (joined.empty() ? "" : "\t") + cell;
    EXPECT_EQ(lines[i], joined) << "row " << i;
    EXPECT_EQ(list.rows[i].image, lines[i].rfind("  ", 0) == 0 ? 1 : 0) << "row " << i;
  }
}

void ExpectRows(const ListDump& list, const Rows& expected) {
  ASSERT_EQ(list.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.rows[i].image, expected[i].image) << "row " << i;
    EXPECT_EQ(list.rows[i].cells, expected[i].cells) << "row " << i;
  }
}

const std::vector<std::string> kTwoColumns = {"Name", "Count"};
const std::vector<std::string> kFourColumns = {"Name", "Count", "Material", "Finish"};

struct RoadCase {
  const char* name;
  const char* options;  // script lines run on the panel before "Select Parts"
  bool subgroupsAtSave;
  std::vector<std::string> columns;
  Rows shown;         // as the window opens
  bool subgroupsBox;  // "Display Subgroups" enabled and checked
  Rows saved;         // as the window shows them when "Save" is pressed
};

const RoadCase kRoads[] = {
    {"exploded",
     "",
     true,
     kTwoColumns,
     {{0, {"Chair", "2"}}, {1, {"  Leg", "4"}}, {1, {"  Seat", "1"}}, {0, {"Table", "2"}}},
     true,
     {{0, {"Chair", "2"}}, {1, {"  Leg", "4"}}, {1, {"  Seat", "1"}}, {0, {"Table", "2"}}}},
    {"not_exploded",
     "check \"Explode groups\" off\n",
     true,
     kTwoColumns,
     {{0, {"Chair", "2"}}, {0, {"Table", "2"}}},
     false,
     {{0, {"Chair", "2"}}, {0, {"Table", "2"}}}},
    {"subgroups_hidden",
     "",
     false,
     kTwoColumns,
     {{0, {"Chair", "2"}}, {1, {"  Leg", "4"}}, {1, {"  Seat", "1"}}, {0, {"Table", "2"}}},
     true,
     {{0, {"Chair", "2"}}, {0, {"Table", "2"}}}},
    {"attributes",
     "press \"Attribute File\"\nfile parts.att\n",
     true,
     kFourColumns,
     {{0, {"Chair", "2", " ", " "}},
      {1, {"  Leg", "4", "oak", " "}},
      {1, {"  Seat", "1", " ", " "}},
      {0, {"Table", "2", " ", ""}}},
     true,
     {{0, {"Chair", "2", " ", " "}},
      {1, {"  Leg", "4", "oak", " "}},
      {1, {"  Seat", "1", " ", " "}},
      {0, {"Table", "2", " ", ""}}}},
    {"attributes_ignored",
     "press \"Attribute File\"\nfile parts.att\ncheck \"Ignore attributes\" on\n",
     true,
     kTwoColumns,
     {{0, {"Chair", "2"}}, {1, {"  Leg", "4"}}, {1, {"  Seat", "1"}}, {0, {"Table", "2"}}},
     true,
     {{0, {"Chair", "2"}}, {1, {"  Leg", "4"}}, {1, {"  Seat", "1"}}, {0, {"Table", "2"}}}},
};

// The worked example's selection, shown and saved under each set of options; Save
// closes the list window and releases "Select Parts".
TEST(CensusRoad, ShowsAndSavesTheCensusUnderEachSetOfOptions) {
  for (const RoadCase& c : kRoads) {
    SCOPED_TRACE(c.name);
    std::string script = std::string("utility Kitroll\n") + c.options +
                         "press \"Select Parts\"\n"
                         "pick Chair01 Chair02 Table01 Table02\n"
                         "dump-list shown.txt\n"
                         "dump-controls window.txt\n";
    if (!c.subgroupsAtSave) script += "check \"Display Subgroups\" off\ndump-list saved.txt\n";
    script += "press Save\nfile census.txt\ndump-controls after.txt\n";
    MiniHostRun run = RunMiniHost(c.name, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    ListDump shown = ParseListDump(run.Read("shown.txt"));
    EXPECT_EQ(shown.columns, c.columns);
    ExpectRows(shown, c.shown);
    ControlDump box = FindControl(ParseControlDump(run.Read("window.txt")), 1018);
    EXPECT_EQ(box.text, "Display Subgroups");
    EXPECT_EQ(box.check, c.subgroupsBox ? "checked" : "unchecked");
    EXPECT_EQ(box.enabled, c.subgroupsBox ? "enabled" : "disabled");

    ListDump atSave = c.subgroupsAtSave ? shown : ParseListDump(run.Read("saved.txt"));
    ExpectRows(atSave, c.saved);
    ExpectListMatchesFile(atSave, run.Read("census.txt"));

    std::vector<ControlDump> after = ParseControlDump(run.Read("after.txt"));
    EXPECT_EQ(FindControl(after, 1015).windowClass, "") << "the list window closed";
    EXPECT_EQ(FindControl(after, 1003).check, "unchecked");
  }
}

TEST(CensusRoad, TogglingSubgroupsRebuildsTheRowsBothWays) {
  MiniHostRun run = RunMiniHost("toggle",
                                "utility Kitroll\n"
                                "press \"Select Parts\"\n"
                                "pick Chair01 Chair02 Table01 Table02\n"
                                "press \"Display Subgroups\"\n"
                                "dump-list off.txt\n"
                                "press \"Display Subgroups\"\n"
                                "dump-list on.txt\n"
                                "press Close\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectRows(ParseListDump(run.Read("off.txt")), {{0, {"Chair", "2"}}, {0, {"Table", "2"}}});
  ExpectRows(ParseListDump(run.Read("on.txt")),
             {{0, {"Chair", "2"}}, {1, {"  Leg", "4"}}, {1, {"  Seat", "1"}}, {0, {"Table", "2"}}});
}

TEST(CensusRoad, ACancelledSelectionStillOpensAnEmptyListWindow) {
  MiniHostRun run = RunMiniHost("cancelled_selection",
                                "utility Kitroll\n"
                                "press \"Select Parts\"\n"
                                "pick cancel\n"
                                "dump-list empty.txt\n"
                                "dump-controls window.txt\n"
                                "press Close\n"
                                "dump-controls panel.txt\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ListDump list = ParseListDump(run.Read("empty.txt"));
  EXPECT_EQ(list.columns, kTwoColumns);
  EXPECT_TRUE(list.rows.empty());
  EXPECT_EQ(FindControl(ParseControlDump(run.Read("window.txt")), 1015).windowClass,
            "SysListView32");
  std::vector<ControlDump> panel = ParseControlDump(run.Read("panel.txt"));
  EXPECT_EQ(FindControl(panel, 1015).windowClass, "");
  EXPECT_EQ(FindControl(panel, 1003).check, "unchecked");
}

// A cancelled Save leaves the window open with nothing written; the window then still
// saves.
TEST(CensusRoad, SaveKeepsTheWindowOpenUntilTheCensusIsWritten) {
  MiniHostRun run = RunMiniHost("save_cancelled",
                                "utility Kitroll\n"
                                "press \"Select Parts\"\n"
                                "pick Table01 Table02\n"
                                "press Save\n"
                                "file cancel\n"
                                "dump-controls cancelled.txt\n"
                                "press Save\n"
                                "file census.txt\n"
                                "dump-controls saved.txt\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(FindControl(ParseControlDump(run.Read("cancelled.txt")), 1015).windowClass,
            "SysListView32");
  EXPECT_EQ(FindControl(ParseControlDump(run.Read("saved.txt")), 1015).windowClass, "");
  EXPECT_EQ(run.Read("census.txt"), "Table\t2\r\n");
}

// What MiniHost printed, without Wine's own notes.
std::string Printed(const MiniHostRun& run) {
  std::string printed;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("wine: ", 0) != 0) printed += line + "\n";
  return printed;
}

// A run whose census was not saved does not end as done: a save into a file that cannot
// be written fails at its `file` line, as the list window stays open; a save dialog never
// answered leaves both windows open, each cancelled at the end and named, with its own code.
TEST(CensusRoad, ARunThatLeavesTheCensusUnsavedSaysSo) {
  struct Case {
    const char* name;
    const char* end;
    int exitCode;
    std::vector<std::string> named;
  };
  for (const Case& c :
       {Case{"unsaved_locked",
             "press Save\nfile locked.txt\ndump-controls after.txt\n",
             1,
             {"case.mhs:5: file: locked.txt was not saved: the \"Kitroll\" window is still open"}},
        Case{"unsaved_unanswered",
             "press Save\n",
             5,
             {"case.mhs: the dialog \"Save As\" was still open at the end and was cancelled",
              "case.mhs: the dialog \"Kitroll\" was still open at the end and was cancelled"}},
        Case{"unsaved_closed", "press Save\nfile census.txt\n", 0, {}}}) {
    SCOPED_TRACE(c.name);
    HeldFile held(c.name, "locked.txt");
    MiniHostRun run = RunMiniHost(c.name, std::string("utility Kitroll\n"
                                                      "press \"Select Parts\"\n"
                                                      "pick Table01 Table02\n") +
                                              c.end);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    std::string named;
    for (const std::string& line : c.named) named += line + "\n";
    EXPECT_EQ(Printed(run), named);
    EXPECT_FALSE(run.Exists("after.txt"));
  }
}

// Writes `path` until its disk has no room left.
void FillDisk(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string block(4096, 'f');
  for (DWORD size : {DWORD{4096}, DWORD{1}}) {
    DWORD written = size;
    while (WriteFile(file, block.data(), size, &written, nullptr) && written == size) {
    }
  }
  CloseHandle(file);
}

// A census saved onto a full disk fails at its `file` line, naming the file and the list
// window left open, and leaves nothing on the disk; once there is room the same save
// passes. ctest names a small tmpfs for the test.
TEST(CensusRoad, ASaveOntoAFullDiskFailsAtItsFileLine) {
  const char* disk = std::getenv("KIT_SMALL_DISK");
  if (disk == nullptr) GTEST_SKIP() << "KIT_SMALL_DISK is not set";
  if (GetFileAttributesA((std::string(disk) + "\\.small-disk").c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << disk << " is no small disk (mounting one needs root)";
  const std::string target = std::string(disk) + "\\census.txt";
  const std::string filler = std::string(disk) + "\\filler";
  const std::string script =
      "utility Kitroll\n"
      "press \"Select Parts\"\n"
      "pick Table01 Table02\n"
      "press Save\n"
      "file " +
      target + "\ndump-controls after.txt\n";
  FillDisk(filler);
  MiniHostRun full = RunMiniHost("full_disk", script);
  DeleteFileA(filler.c_str());
  EXPECT_EQ(full.exitCode, 1) << full.output;
  EXPECT_EQ(Printed(full), "case.mhs:5: file: " + target +
                               " was not saved: the \"Kitroll\" window is still open\n");
  EXPECT_FALSE(full.Exists("after.txt"));
  EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);

  MiniHostRun room = RunMiniHost("full_disk", script);
  EXPECT_EQ(room.exitCode, 0) << room.output;
  EXPECT_TRUE(room.Exists("after.txt"));
  std::ifstream saved(target, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  saved.close();
  EXPECT_EQ(text, "Table\t2\r\n");
  DeleteFileA(target.c_str());
}

// The label after a load, after a cancel (empty, the old table still in use) and after a
// file that cannot be opened (its name, no attribute columns).
TEST(CensusRoad, AttributeFileLabelAndTableFollowEachLoad) {
  HeldFile held("attribute_file", "locked.att");
  MiniHostRun run = RunMiniHost("attribute_file",
                                "utility Kitroll\n"
                                "press \"Attribute File\"\n"
                                "file parts.att\n"
                                "dump-controls loaded.txt\n"
                                "press \"Attribute File\"\n"
                                "file cancel\n"
                                "dump-controls cancelled.txt\n"
                                "press \"Select Parts\"\n"
                                "pick Table01\n"
                                "dump-list kept.txt\n"
                                "press Close\n"
                                "press \"Attribute File\"\n"
                                "file locked.att\n"
                                "dump-controls unopenable.txt\n"
                                "press \"Select Parts\"\n"
                                "pick Table01\n"
                                "dump-list emptied.txt\n"
                                "press Close\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  struct Step {
    const char* dump;
    const char* label;
  };
  for (Step step : {Step{"loaded.txt", "parts.att"}, Step{"cancelled.txt", ""},
                    Step{"unopenable.txt", "locked.att"}}) {
    std::vector<ControlDump> panel = ParseControlDump(run.Read(step.dump));
    EXPECT_EQ(FindControl(panel, 1029).text, step.label) << step.dump;
    EXPECT_EQ(FindControl(panel, 1004).check, "unchecked") << step.dump;
  }
  ListDump kept = ParseListDump(run.Read("kept.txt"));
  EXPECT_EQ(kept.columns, kFourColumns);
  ExpectRows(kept, {{0, {"Table", "1", " ", ""}}});
  ListDump emptied = ParseListDump(run.Read("emptied.txt"));
  EXPECT_EQ(emptied.columns, kTwoColumns);
  ExpectRows(emptied, {{0, {"Table", "1"}}});
}

// Options, label and table outlive closing the utility; the pages are made afresh.
TEST(CensusRoad, ReopenedPanelShowsWhatTheUtilityHeld) {
  MiniHostRun run = RunMiniHost("reopen",
                                "utility Kitroll\n"
                                "dump-controls first.txt\n"
                                "press \"Attribute File\"\n"
                                "file parts.att\n"
                                "check \"Explode groups\" off\n"
                                "check \"Ignore attributes\" on\n"
                                "press Close\n"
                                "utility Kitroll\n"
                                "dump-controls reopened.txt\n"
                                "check \"Ignore attributes\" off\n"
                                "press \"Select Parts\"\n"
                                "pick Chair01 Table01\n"
                                "dump-list census.txt\n"
                                "press Close\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<ControlDump> first = ParseControlDump(run.Read("first.txt"));
  EXPECT_EQ(FindControl(first, 1017).check, "checked");
  EXPECT_EQ(FindControl(first, 1018).check, "unchecked");
  EXPECT_EQ(FindControl(first, 1029).text, "None");
  std::vector<ControlDump> reopened = ParseControlDump(run.Read("reopened.txt"));
  EXPECT_EQ(FindControl(reopened, 1017).check, "unchecked");
  EXPECT_EQ(FindControl(reopened, 1018).check, "checked");
  EXPECT_EQ(FindControl(reopened, 1029).text, "parts.att");
  ListDump census = ParseListDump(run.Read("census.txt"));
  EXPECT_EQ(census.columns, kFourColumns);
  ExpectRows(census, {{0, {"Chair", "1", " ", " "}}, {0, {"Table", "1", " ", ""}}});
}

}  // namespace
