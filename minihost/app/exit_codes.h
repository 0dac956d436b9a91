// MiniHost's exit codes, as minihost/README.md lists them: the shared ones, where a failed
// command is a script command ("script:line: command: why") and an unreadable input a
// scene, script or plug-in folder, and MiniHost's own.
#pragma once

#include "platform/exit_codes.h"

namespace minihost {

// A fault in the host or a plug-in, or a plug-in that never returned.
constexpr int kExitCrash = 3;
// The script ended with a dialog still open; it was cancelled.
constexpr int kExitDialogsOpen = 5;

}  // namespace minihost
