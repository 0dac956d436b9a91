#pragma once

#include <windows.h>
#include <commdlg.h>

namespace minihost {

// Makes the file dialog of `ofn` refuse, with a message box of its own, before the dialog
// takes it: a path of MAX_PATH characters or more, which Wine's dialog copies into a
// MAX_PATH buffer of its own unchecked, and a name that Windows keeps for a device
// (logic/device_name.h), which Wine would open as one. Adds OFN_EXPLORER and a hook to `ofn`.
void GuardFileDialogPath(OPENFILENAMEA& ofn);

}  // namespace minihost
