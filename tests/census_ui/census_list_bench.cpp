// How long the census list window takes to open on large censuses, beside a bare report
// list view that is given the same texts, plainly and prepared (redraw off, count
// reserved). Run it under Wine:
//   wine census_list_bench.exe [rows...]
// It prints, per census size, the best of several openings and its ratio to each baseline.
// The plain list view takes about a millisecond a row under Wine, so it is filled once, and
// only up to kPlainRows rows: it shows what preparing saves, not a floor.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "attrib/attrib_store.h"
#include "bare_views.h"
#include "census/census_list.h"
#include "host/host.h"
#include "module/module.h"
#include "scene/scene.h"

HINSTANCE hInstance = GetModuleHandleA(nullptr);

namespace {

using benchsupport::Now;

constexpr int kRuns = 3;
constexpr int kPlainRows = 10000;

// A census of `rows` entries, every eighth at top level and the rest nested under it,
// each on a node of its own that has a text for the first attribute only.
struct Census {
  scene::Scene scene;
  CensusCollector collector;
  AttribTable attribs{{"Material", 1}, {"Finish", 2}};
};

void Build(Census& census, int rows) {
  for (int i = 0; i < rows; ++i) {
    std::string name = "Part" + std::to_string(i);
    scene::SceneNode* node = census.scene.AddNode(name + "01");
    std::string text = "oak " + std::to_string(i % 97);
    char* buffer = static_cast<char*>(HostMalloc(text.size() + 1));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, buffer);
    PutAttribText(node, buffer, static_cast<std::uint32_t>(text.size() + 1), 1);
    int depth = i % 8 == 0 ? 0 : 1;
    census.collector.table.push_back({node, name, i % 5 + 1, depth == 0, depth, depth});
  }
}

// The cells of every row as the list window shows them.
std::vector<std::vector<std::string>> Texts(const Census& census) {
  std::vector<std::vector<std::string>> rows;
  for (const CensusEntry& entry : census.collector.table) {
    std::vector<std::string> cells{IndentedName(entry), std::to_string(entry.count)};
    for (const AttribDef& def : census.attribs) {
      std::optional<std::string> text = GetAttribText(entry.node, def.id);
      cells.push_back(text ? *text : " ");
    }
    rows.push_back(cells);
  }
  return rows;
}

double openedAt = 0;

// Takes the time the list window is up, filled, and closes it.
LRESULT CALLBACK CloseWhenActive(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && openedAt == 0) {
    openedAt = Now();
    PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

double OpenListWindow(const Census& census) {
  openedAt = 0;
  HHOOK hook = SetWindowsHookExA(WH_CBT, CloseWhenActive, nullptr, GetCurrentThreadId());
  double start = Now();
  ShowCensusList({census.collector, census.attribs});
  UnhookWindowsHookEx(hook);
  return openedAt - start;
}

// The bare list view given the same texts, plainly or prepared.
double FillBareListView(const std::vector<std::vector<std::string>>& rows, bool prepared) {
  double seconds = 0;
  DestroyWindow(benchsupport::FillBareListView({"Name", "Count", "Material", "Finish"}, rows,
                                               prepared, seconds));
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  InitCustomControls(hInstance);
  InitCommonControls();
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 10000, 100000};

  std::printf("%8s %10s %10s %8s %10s %8s %14s\n", "rows", "window s", "plain s", "ratio",
              "prepared s", "ratio", "window us/row");
  for (int rows : sizes) {
    Census census;
    Build(census, rows);
    std::vector<std::vector<std::string>> texts = Texts(census);
    double window = 1e9, prepared = 1e9;
    for (int run = 0; run < kRuns; ++run) {
      window = std::min(window, OpenListWindow(census));
      prepared = std::min(prepared, FillBareListView(texts, true));
    }
    if (rows <= kPlainRows) {
      const double plain = FillBareListView(texts, false);
      std::printf("%8d %10.4f %10.4f %8.3f", rows, window, plain, window / plain);
    } else {
      std::printf("%8d %10.4f %10s %8s", rows, window, "-", "-");
    }
    std::printf(" %10.4f %8.3f %14.2f\n", prepared, window / prepared, window / rows * 1e6);
    std::fflush(stdout);
  }
  return 0;
}
