#pragma once

// What MiniHost is asking of a plug-in while it loads it, so that a fault in that call is
// blamed on the plug-in and a call that never returns is named.

#include <string>

namespace minihost {

// How long a plug-in may take to answer one call while it is loaded.
constexpr unsigned kPluginCallLimitMs = 10000;

// Marks MiniHost as inside `what` of the plug-in `file` for the object's lifetime.
class PluginCall {
 public:
  PluginCall(const std::string& file, const std::string& what);
  ~PluginCall();
  PluginCall(const PluginCall&) = delete;
  PluginCall& operator=(const PluginCall&) = delete;
};

// The plug-in and the call MiniHost is inside now; false when none.
bool CurrentPluginCall(std::string& file, std::string& what);

// Starts a thread that watches the plug-in calls: one that has not returned within
// kPluginCallLimitMs is named on stderr, and with `endRun` the process then ends with
// kExitCrash; without, MiniHost goes on waiting for it.
void WatchPluginCalls(bool endRun);

}  // namespace minihost
