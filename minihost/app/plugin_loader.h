#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/plugin.h"

namespace minihost {

struct Plugin {
  std::string file;  // name in the plug-in folder
  HMODULE module = nullptr;
  std::string description;
  ULONG version = 0;
  ULONG defer = 0;
  std::vector<ClassDesc*> classes;
};

struct PluginSet {
  std::vector<Plugin> plugins;
  // One message per skipped file, naming it and why.
  std::vector<std::string> skipped;
  // Set when the folder itself could not be read: "FOLDER: why"; nothing was loaded.
  std::string folderError;
};

// Loads every *.dlu of `folder` in name order; a file that does not load, lacks an entry
// point or gives another version is skipped with its message.
PluginSet LoadPlugins(const std::string& folder);
void UnloadPlugins(PluginSet& set);

// Public classes of the utility super class, in load order.
std::vector<ClassDesc*> UtilityClasses(const PluginSet& set);

}  // namespace minihost
