#pragma once

#include <windows.h>

#include <string>

namespace uidrive {

// Answers the common open/save dialog `dialog`: puts absolutePath into the file-name
// field (cmb13, SetDlgItemTextA) and confirms with IDOK; an overwrite question that
// follows is answered yes (IDYES). Any other box the dialog raises (such as "File does
// not exist") is left to the caller's own watch. False with a reason if it is not a file
// dialog or the path has MAX_PATH characters or more (the dialog is then left open).
bool AnswerFileDialog(HWND dialog, const std::string& absolutePath, std::string* error = nullptr);

}  // namespace uidrive
