#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "attrib/attrib_store.h"
#include "census/save_census.h"
#include "dialog_capture.h"
#include "folder_files.h"
#include "scene_sketch.h"
#include "temp_file.h"
#include "uidrive/dialog_watch.h"
#include "uidrive/file_dialog.h"

namespace {

const char* const kAllLines =
    "Chair\t2\t \t \r\n  Leg\t4\toak\t \r\n  Seat\t1\t \t \r\nTable\t2\t \t \r\n";

class SaveCensusDialog : public testsupport::FileDialogTest {
 protected:
  void SetUp() override {
    testsupport::Sketch(scene,
                        "Chair01[Leg01 Leg02 Leg03 Leg04 Seat] Chair02[Leg05 Leg06 Leg07 Leg08 "
                        "Seat01] Table01 Table02");
    auto* oak = static_cast<char*>(HostMalloc(4));
    std::memcpy(oak, "oak", 4);
    PutAttribText(scene.FindByName("Leg01"), oak, 4, 20);
    census.Reset();
    for (INode* node : testsupport::Pick(scene,
                                         "Chair01 Leg01 Leg02 Leg03 Leg04 Seat Chair02 "
                                         "Leg05 Leg06 Leg07 Leg08 Seat01 Table01 Table02"))
      census.VisitNode(node, census.startDepth);
  }

  int Save(bool showSubgroups, std::function<void(HWND)> answer) {
    WatchFileDialog(answer);
    return SaveCensus(owner.get(), showSubgroups, census, attribs);
  }

  std::function<void(HWND)> Type(const std::string& path) {
    return [path](HWND d) {
      std::string error;
      EXPECT_TRUE(uidrive::AnswerFileDialog(d, path, &error)) << error;
    };
  }

  scene::Scene scene;
  CensusCollector census;
  AttribTable attribs{{"Wood", 20}, {"Finish", 21}};
};

TEST_F(SaveCensusDialog, WritesTheCensusWithCrLfLines) {
  std::strcpy(censusFilePath, "stale.txt");
  std::string path = testsupport::TempPath("census.txt");
  EXPECT_EQ(Save(true, Type(path)), 1);
  EXPECT_EQ(testsupport::ReadBytes(path), kAllLines);
  EXPECT_EQ(std::string(censusFilePath), path);
  EXPECT_EQ(seen.owner, owner.get());
  EXPECT_EQ(seen.title, "Save As");
  EXPECT_EQ(seen.fileType, "Kitrolls (*.txt)");
  EXPECT_EQ(seen.fileName, "");
}

TEST_F(SaveCensusDialog, SuppliesTheExtensionAndHonoursTheOptions) {
  std::string path = testsupport::TempPath("top.txt");
  EXPECT_EQ(Save(false, Type(path.substr(0, path.size() - 4))), 1);
  EXPECT_EQ(testsupport::ReadBytes(path), "Chair\t2\t \t \r\nTable\t2\t \t \r\n");
  census.ignoreAttributes = 1;
  EXPECT_EQ(Save(true, Type(path)), 1);
  EXPECT_EQ(testsupport::ReadBytes(path), "Chair\t2\r\n  Leg\t4\r\n  Seat\t1\r\nTable\t2\r\n");
}

TEST_F(SaveCensusDialog, ReplacesAnExistingFileAfterTheQuestion) {
  std::string path = testsupport::TempPath("again.txt");
  testsupport::WriteBytes(path, std::string(5000, 'x'));
  EXPECT_EQ(Save(true, Type(path)), 1);
  EXPECT_EQ(testsupport::ReadBytes(path), kAllLines);
}

TEST_F(SaveCensusDialog, EmptyCensusWritesAnEmptyFile) {
  census.Reset();
  std::string path = testsupport::TempPath("empty.txt");
  EXPECT_EQ(Save(true, Type(path)), 1);
  EXPECT_EQ(testsupport::ReadBytes(path), "");
}

TEST_F(SaveCensusDialog, CancelWritesNothing) {
  EXPECT_EQ(Save(true, [](HWND d) { uidrive::CancelDialog(d); }), 0);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(SaveCensusDialog, TargetThatCannotBeCreatedFails) {
  std::string path = testsupport::TempPath("locked.txt");
  testsupport::LockedFile lock(path);
  ASSERT_TRUE(lock.ok());
  EXPECT_EQ(Save(true, Type(path)), 0);
}

// A census saved over an old one on a full disk: the save fails and the old census is
// there as it was, with nothing left beside it. ctest names a small tmpfs for the test.
TEST_F(SaveCensusDialog, FullDiskKeepsTheOldCensus) {
  const char* disk = std::getenv("KIT_SMALL_DISK");
  if (disk == nullptr) GTEST_SKIP() << "KIT_SMALL_DISK is not set";
  if (GetFileAttributesA((std::string(disk) + "\\.small-disk").c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << disk << " is no small disk (mounting one needs root)";
  std::string path = std::string(disk) + "\\census.txt";
  std::string old;
  for (int i = 0; i < 1000; ++i) old += "Part" + std::to_string(i) + "\t1\r\n";
  testsupport::WriteBytes(path, old);
  std::string filler = std::string(disk) + "\\filler";
  testsupport::FillDisk(filler);
  EXPECT_EQ(Save(true, Type(path)), 0);
  DeleteFileA(filler.c_str());
  EXPECT_TRUE(testsupport::ReadBytes(path) == old) << "the old census changed";
  EXPECT_EQ(testsupport::FolderNames(disk), (std::set<std::string>{".small-disk", "census.txt"}));
  DeleteFileA(path.c_str());
}

}  // namespace
