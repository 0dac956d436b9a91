#include "dialog_capture.h"

#include <dlgs.h>

#include <vector>

#include "uidrive/dialog_watch.h"

namespace testsupport {

namespace {

std::string Text(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM param) {
  char cls[16] = "";
  GetClassNameA(child, cls, sizeof cls);
  std::string text = Text(child);
  if (lstrcmpiA(cls, "Static") == 0 && !text.empty()) {
    auto* joined = reinterpret_cast<std::string*>(param);
    if (!joined->empty()) *joined += ' ';
    *joined += text;
  }
  return TRUE;
}

}  // namespace

FileDialogSeen CaptureFileDialog(HWND dialog) {
  FileDialogSeen seen;
  seen.dialog = dialog;
  seen.owner = GetWindow(dialog, GW_OWNER);
  seen.title = Text(dialog);
  seen.fileType = Text(GetDlgItem(dialog, cmb1));
  seen.fileName = Text(GetDlgItem(dialog, cmb13));
  HWND readOnly = GetDlgItem(dialog, chx1);
  seen.readOnlyShown = readOnly != nullptr && IsWindowVisible(readOnly);
  return seen;
}

std::string BoxText(HWND box) {
  std::string joined;
  EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&joined));
  return joined;
}

OwnerWindow::OwnerWindow()
    : window_(CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr)) {}

OwnerWindow::~OwnerWindow() {
  DestroyWindow(window_);
}

LockedFile::LockedFile(const std::string& path)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}

LockedFile::~LockedFile() {
  if (ok()) CloseHandle(handle_);
}

void FileDialogTest::WatchFileDialog(std::function<void(HWND)> answer) {
  uidrive::OnNextDialog([this, answer](HWND dialog) {
    seen = CaptureFileDialog(dialog);
    answer(dialog);
    uidrive::OnNextOwnedDialog(dialog, nullptr, [this, dialog](HWND box) {
      strayBox = BoxText(box);
      uidrive::PressDialogButton(box, IDOK);
      uidrive::CancelDialog(dialog);
    });
  });
}

void FileDialogTest::TearDown() {
  EXPECT_EQ(strayBox, "") << "the dialog raised an unexpected box";
  EXPECT_EQ(uidrive::DropPendingWatches(), 0u) << "an expected dialog never opened";
}

}  // namespace testsupport
