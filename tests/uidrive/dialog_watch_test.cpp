#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "uidrive/dialog_watch.h"
#include "uidrive/file_dialog.h"

using uidrive::AnswerFileDialog;
using uidrive::CancelDialog;
using uidrive::OnNextDialog;
using uidrive::PressDialogButton;

TEST(DialogWatch, ServesWatchesInOrderAndReportsEachDialogOnce) {
  std::vector<HWND> seen;
  int inner = 0;
  OnNextDialog([&](HWND outer) {
    seen.push_back(outer);
    OnNextDialog([&](HWND box) {
      seen.push_back(box);
      PressDialogButton(box, IDNO);
    });
    // The outer box is activated again when the inner one closes; that must not use up
    // this watch, which belongs to the third box.
    OnNextDialog([&](HWND box) {
      seen.push_back(box);
      CancelDialog(box);
    });
    inner = MessageBoxA(outer, "inner", "uidrive", MB_YESNO);
    PressDialogButton(outer, IDYES);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "outer", "uidrive", MB_YESNO), IDYES);
  EXPECT_EQ(inner, IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "third", "uidrive", MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[2], seen[0]);
}

TEST(FileDialogAnswer, RefusesADialogWithoutFileNameField) {
  bool answered = true;
  std::string error;
  OnNextDialog([&](HWND box) {
    answered = AnswerFileDialog(box, "C:\\nowhere.txt", &error);
    CancelDialog(box);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "plain box", "uidrive", MB_OKCANCEL), IDCANCEL);
  EXPECT_FALSE(answered);
  EXPECT_NE(error.find("not a file dialog"), std::string::npos) << error;
  EXPECT_FALSE(AnswerFileDialog(nullptr, "C:\\nowhere.txt", &error));
}

TEST(DialogWatch, DroppedWatchAnswersNoLaterDialog) {
  bool called = false;
  OnNextDialog([&](HWND) { called = true; });
  EXPECT_EQ(uidrive::DropPendingWatches(), 1u);
  OnNextDialog([](HWND box) { CancelDialog(box); });
  EXPECT_EQ(MessageBoxA(nullptr, "later", "uidrive", MB_OKCANCEL), IDCANCEL);
  EXPECT_FALSE(called);
  EXPECT_EQ(uidrive::DropPendingWatches(), 0u);
}
