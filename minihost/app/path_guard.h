#pragma once

#include <windows.h>
#include <commdlg.h>

namespace minihost {

// Makes the file dialog of `ofn` refuse, with a message box of its own, a path of MAX_PATH
// characters or more before the dialog takes it: Wine's dialog copies the path into a
// MAX_PATH buffer of its own unchecked. Adds OFN_EXPLORER and a hook to `ofn`.
void GuardPathLength(OPENFILENAMEA& ofn);

}  // namespace minihost
