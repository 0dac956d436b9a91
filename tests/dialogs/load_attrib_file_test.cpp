#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <cstring>
#include <string>
#include <vector>

#include "attrib/load_attrib_file.h"
#include "dialog_capture.h"
#include "temp_file.h"
#include "uidrive/dialog_watch.h"
#include "uidrive/file_dialog.h"

namespace {

using Defs = std::vector<std::pair<std::int32_t, std::string>>;

Defs DefsOf(const AttribTable& table) {
  Defs defs;
  for (const AttribDef& d : table) defs.emplace_back(d.id, d.name);
  return defs;
}

std::string FileNameOf(const std::string& path) {
  return path.substr(path.find_last_of("\\/") + 1);
}

class LoadAttribFileDialog : public testsupport::FileDialogTest {
 protected:
  // Runs the loader with the dialog answered by `answer`, seeing what it showed.
  int Load(std::function<void(HWND)> answer) {
    WatchFileDialog(answer);
    return LoadAttribFile(owner.get(), label, table);
  }

  char label[256] = "old.att";
  AttribTable table{{"Old", 1}};
};

TEST_F(LoadAttribFileDialog, ChosenFileGivesItsNameAndTable) {
  std::string path = testsupport::TempPath("parts.att");
  testsupport::WriteBytes(path, "12 Material\r\n7 Colour code\r\nNotes\r\n-40 Scale");
  std::string error;
  int result =
      Load([&](HWND d) { EXPECT_TRUE(uidrive::AnswerFileDialog(d, path, &error)) << error; });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(label, FileNameOf(path).c_str());
  EXPECT_EQ(DefsOf(table), (Defs{{12, "Material"}, {7, "Colour"}, {-40, "Scale"}}));
  EXPECT_EQ(seen.owner, owner.get());
  EXPECT_EQ(seen.title, "Open");
  EXPECT_EQ(seen.fileType, "Attributes (*.att)");
  EXPECT_EQ(seen.fileName, "");
  EXPECT_TRUE(seen.readOnlyShown);
}

TEST_F(LoadAttribFileDialog, CancelKeepsTheTableAndEmptiesTheLabel) {
  EXPECT_EQ(Load([](HWND d) { uidrive::CancelDialog(d); }), 0);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(label, "");
  EXPECT_EQ(DefsOf(table), (Defs{{1, "Old"}}));
}

TEST_F(LoadAttribFileDialog, MissingFileIsRefusedInTheDialog) {
  std::string missing = testsupport::TempPath("missing.att");
  std::string boxText;
  bool dialogStayed = false;
  int result = Load([&](HWND d) {
    uidrive::OnNextDialog([&, d](HWND box) {
      boxText = testsupport::BoxText(box);
      dialogStayed = IsWindow(d) && GetWindow(box, GW_OWNER) == d;
      uidrive::PressDialogButton(box, IDOK);
      uidrive::CancelDialog(d);
    });
    uidrive::AnswerFileDialog(d, missing);
  });
  EXPECT_NE(boxText.find("does not exist"), std::string::npos) << boxText;
  EXPECT_TRUE(dialogStayed);
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(label, "");
  EXPECT_EQ(DefsOf(table), (Defs{{1, "Old"}}));
}

TEST_F(LoadAttribFileDialog, FileThatCannotBeOpenedLeavesNameAndEmptyTable) {
  std::string path = testsupport::TempPath("locked.att");
  testsupport::WriteBytes(path, "12 Material\n");
  testsupport::LockedFile lock(path);
  ASSERT_TRUE(lock.ok());
  EXPECT_EQ(Load([&](HWND d) { uidrive::AnswerFileDialog(d, path); }), 0);
  EXPECT_STREQ(label, FileNameOf(path).c_str());
  EXPECT_TRUE(table.empty());
}

}  // namespace
