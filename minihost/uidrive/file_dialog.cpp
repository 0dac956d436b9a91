#include "uidrive/file_dialog.h"

#include <dlgs.h>

#include "uidrive/dialog_watch.h"

namespace uidrive {

namespace {

bool Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// The overwrite question is the only box of a file dialog with a Yes button.
bool AsksYesNo(HWND box) {
  return GetDlgItem(box, IDYES) != nullptr;
}

}  // namespace

bool AnswerFileDialog(HWND dialog, const std::string& absolutePath, std::string* error) {
  if (!IsWindow(dialog)) return Fail(error, "no such window");
  if (GetDlgItem(dialog, cmb13) == nullptr && GetDlgItem(dialog, edt1) == nullptr)
    return Fail(error, "not a file dialog: it has no file-name field");
  // Wine's dialog copies the name into a MAX_PATH buffer of its own without a check and
  // crashes on a longer one, whatever buffer its caller gave; no longer path is valid here.
  if (absolutePath.size() >= MAX_PATH) {
    if (error != nullptr)
      *error = "the path has " + std::to_string(absolutePath.size()) +
               " characters; a file dialog takes at most " + std::to_string(MAX_PATH - 1);
    return false;
  }
  int field = GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
  if (!SetDlgItemTextA(dialog, field, absolutePath.c_str()))
    return Fail(error, "the file-name field refused the text");
  OnNextOwnedDialog(dialog, AsksYesNo, [](HWND box) { PressDialogButton(box, IDYES); });
  if (!PressDialogButton(dialog, IDOK)) return Fail(error, "could not post IDOK");
  return true;
}

}  // namespace uidrive
