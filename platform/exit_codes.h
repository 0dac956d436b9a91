// The exit codes that every program over the scene gives the same meaning: kitroll,
// scene-import and MiniHost (which adds its own in minihost/app/exit_codes.h).
#pragma once

namespace platform {

constexpr int kExitDone = 0;           // everything asked for was done
constexpr int kExitFailedCommand = 1;  // the work or the writing of its result failed
constexpr int kExitBadArguments = 2;   // the command line could not be understood
constexpr int kExitUnreadable = 4;     // an input could not be read or imported

}  // namespace platform
