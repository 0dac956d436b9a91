#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

namespace uidrive {

// Calls onDialog once, on this UI thread, for the next dialog (class "#32770") that is
// activated on this thread, from a timer callback (not inside the hook), with its controls
// ready. Uses a WH_CBT hook (HCBT_ACTIVATE). A dialog is reported at most once in its
// life, so a dialog that is activated again after a nested box closes is not "next".
// Watches are served oldest first.
void OnNextDialog(std::function<void(HWND dialog)> onDialog);

// As OnNextDialog, but only for a dialog owned by `owner` that `accept` takes; other
// dialogs pass it by. The watch ends without a call when `owner` is destroyed.
void OnNextOwnedDialog(HWND owner, std::function<bool(HWND dialog)> accept,
                       std::function<void(HWND dialog)> onDialog);

// Drops the watches still waiting for a dialog, so that one left over cannot answer a later
// dialog; gives how many there were.
std::size_t DropPendingWatches();

// Answers `dialog` as a click on the button `id` would, posted so that whatever the click
// opens runs in the dialog's own message loop. False when `dialog` is no window.
bool PressDialogButton(HWND dialog, int id);

// As Escape would (IDCANCEL).
bool CancelDialog(HWND dialog);

}  // namespace uidrive
