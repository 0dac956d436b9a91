// The census as a user runs it, end to end: the real minihost.exe and Kitroll.dlu on a
// scene of letters-only unique names, with the script
//   utility Kitroll / press "Select Parts" / press All / press Select / press Save /
//   file census.txt
// beside the floor of the same run: a bare tree view filled with as many items and a bare
// report list view with as many rows (redraw off, count reserved). Run it under Wine:
//   wine census_script_bench.exe [--minihost EXE] [objects...]
// It prints when each stage was seen from outside MiniHost (scene open, picker closed,
// census shown, census saved, MiniHost gone), the census saved against the floor, the
// growth from the smallest to the largest scene, the peak working set, and MiniHost's own
// memory per object beyond what the bare tree view holds. It exits 1 when a target does
// not hold.

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bare_views.h"
#include "letter_names.h"
#include "minihost_run.h"

namespace {

constexpr double kMaxFloorRatio = 3.0;
constexpr double kMaxGrowth = 12.0;
constexpr double kMaxBytesPerNode = 200.0;
constexpr DWORD kRunLimitMs = 30 * 60 * 1000;

using benchsupport::Now;

std::string Name(int i) {
  return testsupport::Letters(i);
}

// A fresh folder with the scene of `objects` top-level nodes and the census script.
std::string PrepareFolder(int objects) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string root = std::string(temp) + "kitroll-census-bench\\";
  CreateDirectoryA(root.c_str(), nullptr);
  std::string folder = root + std::to_string(objects) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  DeleteFileA((folder + "census.txt").c_str());
  std::ofstream scene(folder + "scene.json", std::ios::binary);
  scene << "{\"nodes\": [";
  for (int i = 0; i < objects; ++i)
    scene << (i ? ",\n" : "\n") << "{\"name\": \"" << Name(i) << "\"}";
  scene << "]}\n";
  std::ofstream(folder + "census.mhs", std::ios::binary)
      << "utility Kitroll\npress \"Select Parts\"\npress All\npress Select\npress Save\n"
         "file census.txt\n";
  return folder;
}

struct Stages {
  // Seconds since the start: the scene shown, the picker closed, the census shown, the
  // census saved (its window closes after the save), the process gone.
  double open = 0, select = 0, shown = 0, saved = 0, closed = 0;
  SIZE_T openSet = 0;  // the working set once the scene is shown, in bytes
  SIZE_T peak = 0;
  DWORD exitCode = 0;
  bool ok = false;
  std::string why;
};

struct Watch {
  DWORD pid;
  bool open = false, pickerUp = false, listUp = false;
};

std::string WindowText(HWND w) {
  char text[256] = "";
  GetWindowTextA(w, text, sizeof text);
  return text;
}

std::string WindowClass(HWND w) {
  char name[64] = "";
  GetClassNameA(w, name, sizeof name);
  return name;
}

BOOL CALLBACK Observe(HWND w, LPARAM param) {
  auto& watch = *reinterpret_cast<Watch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != watch.pid || !IsWindowVisible(w)) return TRUE;
  std::string text = WindowText(w);
  if (WindowClass(w) == "MiniHostMain" && text.find(" - ") != std::string::npos) watch.open = true;
  if (text == "Select Objects") watch.pickerUp = true;
  if (text == "Kitroll" && FindWindowExA(w, nullptr, WC_LISTVIEWA, nullptr)) watch.listUp = true;
  return TRUE;
}

int CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// One census run, its stages taken by watching MiniHost's windows every millisecond.
Stages RunCensus(const std::string& minihost, int objects) {
  std::string folder = PrepareFolder(objects);
  Stages s;
  std::string command = "\"" + minihost + "\" --plugins \"" + ExeFolder() +
                        "plugins\" --script census.mhs scene.json";
  double start = Now();
  LoggedProcess process = StartLogged(command, folder, folder + "minihost.log");
  if (!process.process) {
    s.why = "cannot start " + minihost;
    return s;
  }
  Watch watch{process.id};
  DWORD began = GetTickCount();
  while (WaitForSingleObject(process.process, 1) == WAIT_TIMEOUT) {
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(process.process, &memory, sizeof memory))
      s.peak = std::max(s.peak, memory.PeakWorkingSetSize);
    bool pickerWasUp = watch.pickerUp, listWasUp = watch.listUp;
    watch.pickerUp = watch.listUp = false;
    EnumWindows(Observe, reinterpret_cast<LPARAM>(&watch));
    double t = Now() - start;
    if (watch.open && s.open == 0) {
      s.open = t;
      s.openSet = memory.WorkingSetSize;
    }
    if (s.open != 0 && s.select == 0 && ((pickerWasUp && !watch.pickerUp) || watch.listUp))
      s.select = t;
    if (watch.listUp && s.shown == 0) s.shown = t;
    if (listWasUp && !watch.listUp && s.saved == 0) s.saved = t;
    if (GetTickCount() - began > kRunLimitMs) {
      TerminateProcess(process.process, 99);
      s.why = "still running after " + std::to_string(kRunLimitMs / 60000) + " minutes";
    }
  }
  s.closed = Now() - start;
  GetExitCodeProcess(process.process, &s.exitCode);
  CloseHandle(process.thread);
  CloseHandle(process.process);
  int rows = CountLines(folder + "census.txt");
  if (s.why.empty() && s.exitCode != 0)
    s.why =
        "minihost exited with " + std::to_string(s.exitCode) + " (see " + folder + "minihost.log)";
  else if (s.why.empty() && rows != objects)
    s.why = "census.txt has " + std::to_string(rows) + " rows, not " + std::to_string(objects);
  else if (s.why.empty() && (s.open == 0 || s.select == 0 || s.shown == 0 || s.saved == 0))
    s.why = "a stage was not seen";
  s.ok = s.why.empty();
  return s;
}

SIZE_T WorkingSet() {
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  return memory.WorkingSetSize;
}

struct Floor {
  double tree = 0, list = 0;            // seconds
  SIZE_T treeBytes = 0, listBytes = 0;  // what each view holds once filled
};

// A bare tree view with `items` items and a bare report list view with as many rows, the
// texts the census shows, each filled with redrawing off (and the list's count reserved):
// the least that showing the scene and the census costs.
Floor MeasureFloor(int items) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(items));
  for (int i = 0; i < items; ++i) names.push_back(Name(i));
  std::vector<std::vector<std::string>> rows;
  rows.reserve(names.size());
  for (const std::string& name : names) rows.push_back({name, "1"});
  Floor f;
  SIZE_T before = WorkingSet();
  HINSTANCE instance = GetModuleHandleA(nullptr);

  double start = Now();
  HWND tree = CreateWindowA(WC_TREEVIEWA, "", WS_POPUP | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 400,
                            300, nullptr, nullptr, instance, nullptr);
  SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
  for (std::string& name : names) {
    TVINSERTSTRUCTA ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = name.data();
    SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins));
  }
  SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
  f.tree = Now() - start;
  SIZE_T withTree = WorkingSet();
  f.treeBytes = withTree > before ? withTree - before : 0;

  HWND list = benchsupport::FillBareListView({"Name", "Count"}, rows, true, f.list);
  SIZE_T withList = WorkingSet();
  f.listBytes = withList > withTree ? withList - withTree : 0;
  DestroyWindow(list);
  DestroyWindow(tree);
  return f;
}

double MB(SIZE_T bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
  InitCommonControls();
  std::string minihost = ExeFolder() + "minihost.exe";
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--minihost" && i + 1 < argc)
      minihost = argv[++i];
    else
      sizes.push_back(std::atoi(argv[i]));
  }
  if (sizes.empty()) sizes = {10000, 50000, 100000};
  std::sort(sizes.begin(), sizes.end());

  // The host's fixed cost (Wine, MiniHost, Kitroll), against which each run's peak is read.
  Stages base = RunCensus(minihost, 1);
  if (!base.ok) {
    std::fprintf(stderr, "census_script_bench: 1 object: %s\n", base.why.c_str());
    return 1;
  }
  std::printf("census through minihost.exe and Kitroll.dlu; stages in seconds from the start\n");
  std::printf("%8s %6s %6s %6s %6s %6s | %6s %6s %6s | %6s | %7s %7s %7s %8s\n", "objects", "open",
              "select", "shown", "saved", "exit", "tree", "list", "floor", "ratio", "peak MB",
              "tree MB", "list MB", "host B/o");
  std::fflush(stdout);
  bool failed = false;
  double firstWhole = 0, lastWhole = 0, lastRatio = 0, lastHost = 0;
  SIZE_T lastPeak = 0;
  for (int n : sizes) {
    Stages s = RunCensus(minihost, n);
    if (!s.ok) {
      std::printf("%8d failed: %s\n", n, s.why.c_str());
      std::fflush(stdout);
      failed = true;
      continue;
    }
    Floor f = MeasureFloor(n);
    double floor = f.tree + f.list;
    double ratio = s.saved / floor;
    // MiniHost's own memory per object once the scene is shown (scene, handles, view),
    // beyond the fixed cost and what the bare tree view holds for as many items.
    double host = (static_cast<double>(s.openSet) - static_cast<double>(base.openSet) -
                   static_cast<double>(f.treeBytes)) /
                  n;
    std::printf(
        "%8d %6.3f %6.3f %6.3f %6.3f %6.3f | %6.3f %6.3f %6.3f | %6.2f | %7.1f %7.1f %7.1f %8.0f\n",
        n, s.open, s.select, s.shown, s.saved, s.closed, f.tree, f.list, floor, ratio, MB(s.peak),
        MB(f.treeBytes), MB(f.listBytes), host);
    std::fflush(stdout);
    if (firstWhole == 0) firstWhole = s.saved;
    lastWhole = s.saved;
    lastRatio = ratio;
    lastHost = host;
    lastPeak = s.peak;
  }
  if (failed) return 1;
  double growth = lastWhole / firstWhole;
  std::printf("fixed cost (1 object): saved at %.3f s, peak %.1f MB\n", base.saved, MB(base.peak));
  std::printf("peak working set of the census of %d objects: %.1f MB\n", sizes.back(),
              MB(lastPeak));
  const bool saved = lastRatio <= kMaxFloorRatio, grew = growth <= kMaxGrowth,
             held = lastHost < kMaxBytesPerNode;
  std::printf("target: the census of %d objects saved within %.0fx the floor: %.2fx, %s\n",
              sizes.back(), kMaxFloorRatio, lastRatio, Verdict(saved));
  std::printf("target: growth from %d to %d objects <= %.0fx: %.2fx, %s\n", sizes.front(),
              sizes.back(), kMaxGrowth, growth, Verdict(grew));
  std::printf("target: MiniHost's own memory beyond the tree view's < %.0f B/object: %.0f, %s\n",
              kMaxBytesPerNode, lastHost, Verdict(held));
  return saved && grew && held ? 0 : 1;
}
