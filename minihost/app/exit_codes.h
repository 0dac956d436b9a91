// MiniHost's exit codes, as minihost/README.md lists them.
#pragma once

namespace minihost {

enum ExitCode : int {
  kExitDone = 0,           // every command did what it says
  kExitFailedCommand = 1,  // a script command failed: "script:line: command: why"
  kExitBadArguments = 2,   // the command line could not be understood
  kExitCrash = 3,          // a fault in the host or a plug-in, or a plug-in that never returned
  kExitUnreadable = 4,     // a scene, script or plug-in folder could not be loaded
  kExitDialogsOpen = 5,    // the script ended with a dialog still open; it was cancelled
};

}  // namespace minihost
