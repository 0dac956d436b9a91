#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace testsupport {

// What a file dialog showed when it opened.
struct FileDialogSeen {
  HWND dialog = nullptr;
  HWND owner = nullptr;
  std::string title;
  std::string fileType;  // the selected entry of the file-type list
  std::string fileName;  // the file-name field
  bool readOnlyShown = false;
};

FileDialogSeen CaptureFileDialog(HWND dialog);

// The texts of a message box's static controls, joined by spaces.
std::string BoxText(HWND box);

// A hidden top-level window to own the dialogs, destroyed with the object.
class OwnerWindow {
 public:
  OwnerWindow();
  ~OwnerWindow();
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_;
};

// Holds `path` open with no sharing, so that opening it again fails.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A test that answers a file dialog owned by `owner`. It fails when the dialog raised
// any other box, or when an expected dialog never opened.
class FileDialogTest : public ::testing::Test {
 protected:
  // Watches for the next dialog: records what it shows in `seen`, then lets `answer` act
  // on it. Any other box that dialog raises is recorded in `strayBox` and ends the dialog,
  // so that a failing test cannot hang.
  void WatchFileDialog(std::function<void(HWND)> answer);
  void TearDown() override;

  OwnerWindow owner;
  FileDialogSeen seen;
  std::string strayBox;
};

}  // namespace testsupport
