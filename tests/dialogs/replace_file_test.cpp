#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>

#include "census/replace_file.h"
#include "folder_files.h"
#include "temp_file.h"

namespace {

// A folder of the test's own, so that anything left beside the target shows.
class ReplacingAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testsupport::TempPath("folder");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    target = folder + "\\census.txt";
  }
  void TearDown() override { testsupport::RemoveTree(folder); }

  std::set<std::string> Names() const { return testsupport::FolderNames(folder); }

  std::string folder;
  std::string target;
};

bool WriteText(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

TEST_F(ReplacingAFile, PutsTheTextModeFileInPlaceOfTheOld) {
  testsupport::WriteBytes(target, std::string(70000, 'o'));
  EXPECT_TRUE(ReplaceFileWith(target.c_str(), [](std::FILE* f) { return WriteText(f, "a\nb\n"); }));
  EXPECT_EQ(testsupport::ReadBytes(target), "a\r\nb\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"census.txt"});
}

TEST_F(ReplacingAFile, MakesTheFileWhereThereWasNone) {
  EXPECT_TRUE(ReplaceFileWith(target.c_str(), [](std::FILE* f) { return WriteText(f, "new\n"); }));
  EXPECT_EQ(testsupport::ReadBytes(target), "new\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"census.txt"});
}

// A writer that reports a failure after writing more than a buffer's worth.
TEST_F(ReplacingAFile, FailedWriteLeavesTheOldFileAndNothingBesideIt) {
  const std::string old = "old\r\ncensus\r\n";
  testsupport::WriteBytes(target, old);
  EXPECT_FALSE(ReplaceFileWith(target.c_str(), [](std::FILE* f) {
    WriteText(f, std::string(100000, 'n'));
    return false;
  }));
  EXPECT_EQ(testsupport::ReadBytes(target), old);
  EXPECT_EQ(Names(), std::set<std::string>{"census.txt"});
}

TEST_F(ReplacingAFile, WritesNothingWhereTheFolderIsMissing) {
  std::string nowhere = folder + "\\missing\\census.txt";
  bool called = false;
  EXPECT_FALSE(ReplaceFileWith(nowhere.c_str(), [&](std::FILE*) { return called = true; }));
  EXPECT_FALSE(called);
  EXPECT_TRUE(Names().empty());
}

// The longest name the census dialog takes (255 characters), with a file name of one
// letter: the new file beside it has a longer name than the target.
TEST_F(ReplacingAFile, LongestDialogPathWithAShortName) {
  std::string deep = folder;
  while (deep.size() + 2 < 255) {
    deep += "\\" + std::string(std::min<std::size_t>(60, 255 - deep.size() - 3), 'd');
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep.size();
  }
  std::string path = deep + "\\c";
  ASSERT_EQ(path.size(), 255u);
  EXPECT_TRUE(ReplaceFileWith(path.c_str(), [](std::FILE* f) { return WriteText(f, "long\n"); }));
  EXPECT_EQ(testsupport::ReadBytes(path), "long\r\n");
}

// Held open by someone else without leave to delete it: it cannot be replaced.
TEST_F(ReplacingAFile, TargetHeldOpenIsLeftAsItWas) {
  testsupport::WriteBytes(target, "held\n");
  HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReplaceFileWith(target.c_str(), [](std::FILE* f) { return WriteText(f, "x\n"); }));
  CloseHandle(held);
  EXPECT_EQ(testsupport::ReadBytes(target), "held\n");
  EXPECT_EQ(Names(), std::set<std::string>{"census.txt"});
}

}  // namespace
