// The cut library's packing against the area bound and against a first-fit decreasing-height
// shelf packing, on the ten classes of the two-dimensional bin-packing literature (Berkey and
// Wang's I-VI, Martello and Vigo's VII-X; 50 seeded instances a class, 20 to 100 items) with
// turns and without, and on a workshop's case of 600 panels with kerf and trim; then its
// speed, 10,000 parts against 1,000. It prints every ratio and exits 1 when a target fails.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "cut/cut_plan.h"
#include "cut/sheet_packer.h"
#include "ratio_reporter.h"

namespace {

using cut::Length;
using cut::SheetItem;

constexpr Length kMm = 1000;

// A generator of its own, so that every library and machine draws the same instances.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  long Between(long lo, long hi) {  // inclusive
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + static_cast<long>((state_ >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_;
};

struct Instance {
  cut::SheetSpec sheet;
  std::vector<SheetItem> items;
};

// Martello and Vigo's four kinds of item on a W x H bin.
SheetItem Kind(Random& r, int kind, long W, long H) {
  switch (kind) {
    case 1:
      return {r.Between(2 * W / 3, W) * kMm, r.Between(1, H / 2) * kMm, false};
    case 2:
      return {r.Between(1, W / 2) * kMm, r.Between(2 * H / 3, H) * kMm, false};
    case 3:
      return {r.Between(W / 2, W) * kMm, r.Between(H / 2, H) * kMm, false};
    default:
      return {r.Between(1, W / 2) * kMm, r.Between(1, H / 2) * kMm, false};
  }
}

Instance Make(int cls, int n, Random& r, bool turns) {
  struct Uniform {
    long bin, lo, hi;
  };
  static const Uniform kBerkeyWang[] = {{10, 1, 10},  {30, 1, 10},   {40, 1, 35},
                                        {100, 1, 35}, {100, 1, 100}, {300, 1, 100}};
  Instance in;
  const long bin = cls <= 6 ? kBerkeyWang[cls - 1].bin : 100;
  in.sheet = {bin * kMm, bin * kMm, 0, 0};
  for (int i = 0; i < n; ++i) {
    SheetItem item;
    if (cls <= 6) {
      const Uniform& u = kBerkeyWang[cls - 1];
      item = {r.Between(u.lo, u.hi) * kMm, r.Between(u.lo, u.hi) * kMm, false};
    } else {
      const long pick = r.Between(1, 10);  // 70 % of the class's own kind, 10 % of each other
      const int own = cls - 6;
      int kind = own;
      if (pick > 7) {
        int others[3], k = 0;
        for (int o = 1; o <= 4; ++o)
          if (o != own) others[k++] = o;
        kind = others[pick - 8];
      }
      item = Kind(r, kind, bin, bin);
    }
    item.mayTurn = turns;
    in.items.push_back(item);
  }
  return in;
}

// The workshop's case: panels of 200-1400 x 100-1000 mm on 2800 x 2070, kerf 4, trim 10.
Instance Workshop(int n, Random& r, bool turns) {
  Instance in;
  in.sheet = {2800 * kMm, 2070 * kMm, 4 * kMm, 10 * kMm};
  for (int i = 0; i < n; ++i) {
    Length a = r.Between(200, 1400) * kMm, b = r.Between(100, 1000) * kMm;
    if (b > a) std::swap(a, b);
    in.items.push_back({a, b, turns});
  }
  return in;
}

// First-fit decreasing height onto finite sheets: by height, tallest first, each item on the
// first shelf of the first sheet with room beside it, else on a new shelf of the first sheet
// with room above, else on a new sheet. Turning lays each item flat first. A kerf is counted
// as every item and the sheet's usable area being one kerf larger, which is exact for shelves.
std::size_t ShelfSheets(const Instance& in) {
  const Length k = in.sheet.kerf;
  const Length W =
      (in.sheet.trim > 0 ? in.sheet.length - 2 * (in.sheet.trim + k) : in.sheet.length) + k;
  const Length H =
      (in.sheet.trim > 0 ? in.sheet.width - 2 * (in.sheet.trim + k) : in.sheet.width) + k;
  std::vector<std::pair<Length, Length>> items;  // width, height, kerf included
  for (const SheetItem& i : in.items) {
    Length w = i.length, h = i.width;
    if (i.mayTurn && h > w && h <= W) std::swap(w, h);
    if (w > W || h > H) std::swap(w, h);
    items.emplace_back(w + k, h + k);
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  struct Shelf {
    std::size_t sheet;
    Length height, used;
  };
  std::vector<Shelf> shelves;
  std::vector<Length> sheetHeight;  // of the shelves of each sheet
  for (const auto& [w, h] : items) {
    bool placed = false;
    for (Shelf& s : shelves) {
      if (s.height >= h && s.used + w <= W) {
        s.used += w;
        placed = true;
        break;
      }
    }
    if (placed) continue;
    std::size_t sheet = 0;
    while (sheet < sheetHeight.size() && sheetHeight[sheet] + h > H) ++sheet;
    if (sheet == sheetHeight.size()) sheetHeight.push_back(0);
    sheetHeight[sheet] += h;
    // Shelves stay in the order of the sheets, so that "first" is the first sheet's first.
    auto at = std::find_if(shelves.begin(), shelves.end(),
                           [&](const Shelf& s) { return s.sheet > sheet; });
    shelves.insert(at, Shelf{sheet, h, w});
  }
  return sheetHeight.size();
}

std::size_t AreaBound(const Instance& in) {
  const double usable =
      static_cast<double>(cut::Usable(in.sheet.length, in.sheet.trim, in.sheet.kerf)) *
      static_cast<double>(cut::Usable(in.sheet.width, in.sheet.trim, in.sheet.kerf));
  double area = 0;
  for (const SheetItem& i : in.items)
    area += static_cast<double>(i.length) * static_cast<double>(i.width);
  return static_cast<std::size_t>(std::ceil(area / usable - 1e-9));
}

struct Tally {
  std::size_t ours = 0, shelf = 0, bound = 0;
};

Tally Measure(const std::vector<Instance>& instances) {
  Tally t;
  for (const Instance& in : instances) {
    t.ours += cut::PackSheets(in.sheet, in.items).size();
    t.shelf += ShelfSheets(in);
    t.bound += AreaBound(in);
  }
  return t;
}

bool PrintQuality() {
  static const char* const kClasses[] = {"I",  "II",  "III",  "IV", "V",
                                         "VI", "VII", "VIII", "IX", "X"};
  std::printf(
      "Packing: sheets over the area bound and over the shelf packing (FFDH), 50 instances a "
      "class\n");
  std::printf("  %-24s %8s %8s %8s %9s %9s %9s\n", "class", "sheets", "FFDH", "bound", "/bound",
              "FFDH/bnd", "/FFDH");
  bool holds = true;
  Tally all;
  auto print = [&](const std::string& name, const Tally& t, bool target) {
    const double ours = static_cast<double>(t.ours), shelf = static_cast<double>(t.shelf),
                 bound = static_cast<double>(t.bound);
    const bool met = t.ours <= t.shelf;
    std::printf("  %-24s %8zu %8zu %8zu %9.3f %9.3f %9.3f%s\n", name.c_str(), t.ours, t.shelf,
                t.bound, ours / bound, shelf / bound, ours / shelf,
                target ? (met ? "  (<= FFDH: met)" : "  (<= FFDH: MISSED)") : "");
    if (target) holds = holds && met;
  };
  for (bool turns : {false, true}) {
    for (int cls = 1; cls <= 10; ++cls) {
      Random r(1000 * cls + turns);
      std::vector<Instance> instances;
      for (int n = 20; n <= 100; n += 20)
        for (int i = 0; i < 10; ++i) instances.push_back(Make(cls, n, r, turns));
      const Tally t = Measure(instances);
      all.ours += t.ours;
      all.shelf += t.shelf;
      all.bound += t.bound;
      print(std::string(kClasses[cls - 1]) + (turns ? ", turns" : ", no turns"), t, true);
    }
  }
  for (bool turns : {false, true}) {
    Random r(600 + turns);
    const Tally t = Measure({Workshop(600, r, turns)});
    all.ours += t.ours;
    all.shelf += t.shelf;
    all.bound += t.bound;
    print(std::string("600 panels") + (turns ? ", turns" : ", grain"), t, true);
  }
  const double fewer = 1 - static_cast<double>(all.ours) / static_cast<double>(all.shelf);
  std::printf("  %-24s %8zu %8zu %8zu   %5.1f %% fewer sheets than FFDH (target >= 4 %%: %s)\n",
              "all", all.ours, all.shelf, all.bound, 100 * fewer, fewer >= 0.04 ? "met" : "MISSED");
  return holds && fewer >= 0.04;
}

// The plan of n workshop panels, with their material and thickness, on one sheet size.
void Plan(benchmark::State& state) {
  Random r(42);
  const Instance in = Workshop(static_cast<int>(state.range(0)), r, true);
  std::vector<cut::Part> parts;
  for (const SheetItem& i : in.items)
    parts.push_back({"Panel", "MDF", cut::ToMm(i.length), cut::ToMm(i.width), 18, {}});
  cut::StockItem mdf;
  mdf.material = "mdf";
  mdf.thickness = 18 * kMm;
  mdf.length = in.sheet.length;
  mdf.width = in.sheet.width;
  mdf.kerf = in.sheet.kerf;
  mdf.trim = in.sheet.trim;
  mdf.grain = false;
  mdf.price = 40;
  const std::vector<cut::StockItem> stock{mdf};
  for (auto _ : state) benchmark::DoNotOptimize(cut::PlanCuts(parts, stock));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Plan)
    ->ArgName("parts")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bool packs = PrintQuality();
  std::fflush(stdout);  // before the benchmarks write theirs
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nTargets, as ratios of runs of this process:\n");
  const bool fast = reporter.PrintTarget("plan of 10,000 parts / of 1,000", "Plan/parts:10000",
                                         "Plan/parts:1000", 30);
  std::printf("  %-52s %s\n", "packing targets above", packs ? "met" : "MISSED");
  return packs && fast ? 0 : 1;
}
