// minihost [--plugins DIR] [SCENE]            opens the host window
// minihost [--plugins DIR] --list-plugins     prints the plug-ins and their classes
// minihost [--plugins DIR] --script FILE [SCENE]   runs a script of user actions
// minihost --help                               prints the usage
// Exit codes: exit_codes.h.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "host_app.h"
#include "logic/device_name.h"
#include "logic/plugin_info.h"
#include "plugin_calls.h"
#include "plugin_loader.h"
#include "platform/file_error.h"
#include "script_runner.h"

namespace {

struct Options {
  std::string plugins;
  std::string script;
  std::string scene;
  bool list = false;
  bool help = false;
};

constexpr char kUsage[] =
    "usage: minihost [--plugins DIR] [--list-plugins | --script FILE] [SCENE]\n";

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--plugins" && i + 1 < argc) {
      o.plugins = argv[++i];
    } else if (a == "--script" && i + 1 < argc) {
      o.script = argv[++i];
    } else if (a == "--help") {
      o.help = true;
    } else if (a == "--list-plugins") {
      o.list = true;
    } else if (!a.empty() && a[0] != '-' && o.scene.empty()) {
      o.scene = a;
    } else {
      return false;
    }
  }
  return true;
}

std::string DefaultPluginFolder() {
  char path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string exe(path, n);
  return exe.substr(0, exe.find_last_of("\\/")) + "\\plugins";
}

std::string CurrentFolder() {
  char path[MAX_PATH * 4];
  DWORD n = GetCurrentDirectoryA(sizeof path, path);
  return std::string(path, n);
}

void ListPlugins(const minihost::PluginSet& set) {
  for (const minihost::Plugin& p : set.plugins) {
    std::printf("%s\n",
                minihost::PluginLine(p.file, p.description.c_str(), p.version, p.defer).c_str());
    for (ClassDesc* d : p.classes) {
      Class_ID id = d->ClassID();
      std::printf("%s\n", minihost::ClassLine(d->ClassName(), id.PartA(), id.PartB(),
                                              d->SuperClassID(), d->Category(), d->IsPublic())
                              .c_str());
    }
  }
  std::fflush(stdout);
}

// Reads the script's lines; false with why the file could not be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& why) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = path + ": " + platform::FileError(path, errno);
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// A fault in the host or a plug-in ends the process at once with a message, rather than
// waiting on a debugger that nobody attends in a script run.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  void* address = info->ExceptionRecord->ExceptionAddress;
  HMODULE module = nullptr;
  char name[MAX_PATH] = "?";
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module))
    GetModuleFileNameA(module, name, sizeof name);
  std::string file = name;
  file = file.substr(file.find_last_of("\\/") + 1);
  auto offset = static_cast<unsigned long>(reinterpret_cast<const char*>(address) -
                                           reinterpret_cast<const char*>(module));
  std::string plugin;
  std::string call;
  // A fault outside the plug-in that MiniHost is asking, as through a descriptor that is no
  // object, is still the plug-in's.
  if (minihost::CurrentPluginCall(plugin, call) && plugin != file) {
    std::fprintf(stderr, "minihost: crashed: exception 0x%08lx in %s, in %s (at %s offset 0x%lx)\n",
                 info->ExceptionRecord->ExceptionCode, plugin.c_str(), call.c_str(), file.c_str(),
                 offset);
  } else {
    std::fprintf(stderr, "minihost: crashed: exception 0x%08lx in %s at offset 0x%lx\n",
                 info->ExceptionRecord->ExceptionCode, file.c_str(), offset);
  }
  std::fflush(stderr);
  ExitProcess(minihost::kExitCrash);
}

int RunHost(const Options& o, const minihost::PluginSet& plugins) {
  std::vector<std::string> lines;
  std::string why;
  if (!o.script.empty() && !ReadLines(o.script, lines, why)) {
    std::fprintf(stderr, "minihost: %s\n", why.c_str());
    return platform::kExitUnreadable;
  }
  // Taken before any file dialog can change it.
  std::string start = CurrentFolder();
  minihost::HostApp app(GetModuleHandleA(nullptr), plugins);
  if (!app.Create(SW_SHOWNORMAL)) {
    std::fprintf(stderr, "minihost: cannot create the main window\n");
    return minihost::kExitCrash;
  }
  if (!o.scene.empty()) {
    std::string error;
    if (!app.LoadScene(o.scene, error)) {
      std::fprintf(stderr, "minihost: %s\n", error.c_str());
      if (!o.script.empty()) return platform::kExitUnreadable;
      MessageBoxA(app.GetMAXHWnd(), error.c_str(), "Open", MB_OK | MB_ICONERROR);
    }
  }
  std::unique_ptr<minihost::ScriptRunner> runner;
  if (!o.script.empty()) {
    runner = std::make_unique<minihost::ScriptRunner>(app, o.script, std::move(lines), start);
    if (!runner->Start()) return minihost::kExitCrash;
  }
  return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // Lines end in '\n' alone, so that what MiniHost prints compares the same everywhere.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(ReportCrash);
  Options o;
  if (!ParseArgs(argc, argv, o) || (o.list && !o.script.empty())) {
    std::fputs(kUsage, stderr);
    return platform::kExitBadArguments;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return platform::kExitDone;
  }
  // Refused before anything opens them: Wine opens the device, and AUX or COM1 then waits
  // for a serial line for good.
  for (const std::string& path : {o.script, o.scene}) {
    std::string refusal = minihost::DeviceNameRefusal(path);
    if (refusal.empty()) continue;
    std::fprintf(stderr, "minihost: %s\n", refusal.c_str());
    return platform::kExitUnreadable;
  }
  // A script run or a listing must end; the window may wait, saying for what.
  minihost::WatchPluginCalls(!o.script.empty() || o.list);
  minihost::PluginSet plugins =
      minihost::LoadPlugins(o.plugins.empty() ? DefaultPluginFolder() : o.plugins);
  if (!plugins.folderError.empty()) {
    std::fprintf(stderr, "minihost: %s\n", plugins.folderError.c_str());
    return platform::kExitUnreadable;
  }
  for (const std::string& message : plugins.skipped)
    std::fprintf(stderr, "minihost: %s\n", message.c_str());
  std::fflush(stderr);
  int code = platform::kExitDone;
  if (o.list) {
    ListPlugins(plugins);
  } else {
    code = RunHost(o, plugins);
  }
  minihost::UnloadPlugins(plugins);
  return code;
}
