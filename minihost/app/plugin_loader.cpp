#include "plugin_loader.h"

#include <algorithm>

#include "logic/plugin_info.h"
#include "plugin_calls.h"

namespace minihost {

namespace {

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = text ? text : "";
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message + " (error " + std::to_string(code) + ")";
}

// Why LoadLibrary refused a file; the system's text for a file that is no library at all
// names a placeholder ("%1") instead of the file.
std::string LoadFailure(DWORD code) {
  if (code == ERROR_BAD_EXE_FORMAT || code == ERROR_BAD_FORMAT)
    return "not a 32-bit Windows library (error " + std::to_string(code) + ")";
  return SystemMessage(code);
}

// Empty when `folder` is a folder, else why not.
std::string FolderError(const std::string& folder) {
  DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? "" : "is not a folder";
  DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return "does not exist";
  return SystemMessage(code);
}

std::vector<std::string> DluFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*.dlu").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// What `fn` gives, asked as the call `what` of the plug-in `file`.
template <typename Fn>
auto Ask(const std::string& file, const std::string& what, Fn fn) {
  PluginCall call(file, what);
  return fn();
}

// Fills `plugin` from the module's entry points; false with the reason.
bool ReadEntryPoints(Plugin& plugin, std::string& why) {
  auto description = Entry<LibDescriptionFn>(plugin.module, "LibDescription");
  auto count = Entry<LibNumberClassesFn>(plugin.module, "LibNumberClasses");
  auto classDesc = Entry<LibClassDescFn>(plugin.module, "LibClassDesc");
  auto version = Entry<LibVersionFn>(plugin.module, "LibVersion");
  auto defer = Entry<CanAutoDeferFn>(plugin.module, "CanAutoDefer");
  const char* missing = !description ? "LibDescription"
                        : !count     ? "LibNumberClasses"
                        : !classDesc ? "LibClassDesc"
                        : !version   ? "LibVersion"
                                     : nullptr;
  if (missing) {
    why = std::string("has no entry point ") + missing;
    return false;
  }
  const std::string& file = plugin.file;
  plugin.version = Ask(file, "LibVersion", version);
  if (!VersionAccepted(plugin.version, why)) return false;
  const char* text = Ask(file, "LibDescription", description);
  plugin.description = text ? text : "";
  plugin.defer = defer ? Ask(file, "CanAutoDefer", defer) : 0;
  int n = Ask(file, "LibNumberClasses", count);
  if (!ClassCountAccepted(n, why)) return false;
  for (int i = 0; i < n; ++i) {
    std::string call = "LibClassDesc(" + std::to_string(i) + ")";
    ClassDesc* desc = Ask(file, call, [&] { return classDesc(i); });
    if (!desc) continue;
    // Asked once here, so that a descriptor that is no object faults while it is named.
    PluginCall asking(file, "the class descriptor from " + call);
    desc->ClassName();
    desc->Category();
    desc->SuperClassID();
    desc->IsPublic();
    desc->ClassID();
    plugin.classes.push_back(desc);
  }
  return true;
}

}  // namespace

PluginSet LoadPlugins(const std::string& folder) {
  PluginSet set;
  std::string folderError = FolderError(folder);
  if (!folderError.empty()) {
    set.folderError = folder + ": " + folderError;
    return set;
  }
  for (const std::string& name : DluFiles(folder)) {
    Plugin plugin;
    plugin.file = name;
    std::string path = folder + "\\" + name;
    {
      PluginCall entry(name, "its entry point (DllMain)");
      plugin.module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    std::string why;
    if (!plugin.module) {
      why = "cannot be loaded: " + LoadFailure(GetLastError());
    } else if (!ReadEntryPoints(plugin, why)) {
      FreeLibrary(plugin.module);
    } else {
      set.plugins.push_back(std::move(plugin));
      continue;
    }
    set.skipped.push_back(name + ": skipped: " + why);
  }
  return set;
}

void UnloadPlugins(PluginSet& set) {
  for (auto it = set.plugins.rbegin(); it != set.plugins.rend(); ++it) FreeLibrary(it->module);
  set.plugins.clear();
}

std::vector<ClassDesc*> UtilityClasses(const PluginSet& set) {
  std::vector<ClassDesc*> out;
  for (const Plugin& p : set.plugins)
    for (ClassDesc* d : p.classes)
      if (d->SuperClassID() == UTILITY_CLASS_ID && d->IsPublic()) out.push_back(d);
  return out;
}

}  // namespace minihost
