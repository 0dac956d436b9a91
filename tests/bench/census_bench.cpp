// Speed of the census core on synthetic scenes: the collector against the plain linear
// lookup, the writer against one fwrite of the same bytes, the host's chunk look-up on
// nodes with few and many chunks, and the attribute reader. At the end it prints the
// ratios of runs of this same process: the targets with whether each holds (it exits 1
// when one does not), then figures without a target.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attrib/attrib_store.h"
#include "attrib/attrib_table.h"
#include "census/census_collector.h"
#include "census/census_writer.h"
#include "letter_names.h"
#include "linear_census.h"
#include "ratio_reporter.h"
#include "scene/scene.h"

namespace {

using scene::Scene;
using scene::SceneNode;
using testsupport::Letters;

enum SceneKind { kFewNames, kUniqueNames, kGroups };

struct SelectedScene {
  Scene scene;
  std::vector<INode*> selection;
};

// Adds a group of 15 nodes: a head with three loose members and a nested head, nested
// again the same way, three levels in all; every node of it is selected, as picking a
// closed group picks its members.
void AddGroup(SelectedScene& s, long serial) {
  static const char* const kMembers[] = {"Leg01", "Leg02", "Bolt07"};
  SceneNode* parent = nullptr;
  for (int level = 0; level < 3; ++level) {
    SceneNode* head = s.scene.AddNode(Letters(serial * 3 + level), parent);
    head->SetGroupHead(true);
    s.selection.push_back(head);
    for (const char* member : kMembers) s.selection.push_back(s.scene.AddNode(member, head));
    if (level == 2) s.selection.push_back(s.scene.AddNode("Seat", head));
    parent = head;
  }
}

std::unique_ptr<SelectedScene> MakeScene(SceneKind kind, long nodes) {
  static const char* const kFew[] = {"Box",  "Leg",   "Seat",  "Bolt",  "Panel",
                                     "Door", "Hinge", "Glass", "Frame", "Screw"};
  auto s = std::make_unique<SelectedScene>();
  s->selection.reserve(static_cast<std::size_t>(nodes));
  for (long i = 0; static_cast<long>(s->selection.size()) < nodes; ++i) {
    switch (kind) {
      case kFewNames:
        s->selection.push_back(s->scene.AddNode(kFew[i % 10] + std::to_string(i)));
        break;
      case kUniqueNames:
        s->selection.push_back(s->scene.AddNode(Letters(i) + "01"));
        break;
      case kGroups:
        AddGroup(*s, i);
        break;
    }
  }
  s->selection.resize(static_cast<std::size_t>(nodes));
  return s;
}

// Each collector as the census runs it over a selection.
void Census(CensusCollector& census, const std::vector<INode*>& selection) {
  census.Recount(selection.data(), selection.size());
}

void Census(testsupport::LinearCensus& census, const std::vector<INode*>& selection) {
  census.Reset();
  for (INode* node : selection) census.VisitNode(node, census.startDepth);
}

template <class Collector>
void Collect(benchmark::State& state) {
  auto s = MakeScene(static_cast<SceneKind>(state.range(0)), state.range(1));
  std::size_t entries = 0;
  // One collector for every run, as the census utility keeps its own for the module's life.
  Collector census;
  for (auto _ : state) {
    Census(census, s->selection);
    entries = census.table.size();
    benchmark::DoNotOptimize(census.table.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

void Indexed(benchmark::State& state) {
  Collect<CensusCollector>(state);
}

void Linear(benchmark::State& state) {
  Collect<testsupport::LinearCensus>(state);
}

// The ratios take the median of five runs: the machine may be shared.
void CollectorArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "nodes"})
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly();
  for (long kind : {kFewNames, kUniqueNames, kGroups})
    for (long nodes : {10000L, 100000L, 1000000L}) b->Args({kind, nodes});
}

// The quadratic baseline takes seconds at 100k; one run tells enough.
void LinearArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "nodes"})->Unit(benchmark::kMillisecond)->Iterations(1);
  for (long kind : {kFewNames, kUniqueNames, kGroups})
    for (long nodes : {10000L, 100000L}) b->Args({kind, nodes});
}

BENCHMARK(Indexed)->Apply(CollectorArgs);
BENCHMARK(Linear)->Apply(LinearArgs);

// A million entries, each on its own node with texts for two attributes, in every third
// entry the second one missing.
struct WriterInput {
  Scene scene;
  CensusTable table;
  AttribTable attribs{{"Wood", 1}, {"Finish", 2}};
  std::string bytes;  // what the writer writes, for the single-fwrite baseline
};

void PutText(INode* node, const std::string& text, std::int32_t id) {
  auto* data = static_cast<char*>(HostMalloc(text.size() + 1));
  std::memcpy(data, text.c_str(), text.size() + 1);
  PutAttribText(node, data, static_cast<std::uint32_t>(text.size() + 1), id);
}

const std::string kCensusPath = "/tmp/kit_census_bench.txt";

WriterInput& Writer() {
  static WriterInput* input = [] {
    auto* in = new WriterInput;
    for (long i = 0; i < 1000000; ++i) {
      SceneNode* node = in->scene.AddNode("Part");
      PutText(node, i % 2 ? "oak" : "pine, oiled", 1);
      if (i % 3 != 0) PutText(node, "matt varnish", 2);
      in->table.push_back(CensusEntry{node, "Part" + Letters(i),
                                      static_cast<std::int32_t>(i % 97 + 1), 0, 0,
                                      static_cast<std::int32_t>(i % 3)});
    }
    std::FILE* file = std::fopen(kCensusPath.c_str(), "w");
    WriteCensus(file, in->table, in->attribs, false, true);
    std::fclose(file);
    file = std::fopen(kCensusPath.c_str(), "rb");
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
      in->bytes.append(block, n);
    std::fclose(file);
    return in;
  }();
  return *input;
}

void WriteCensusFile(benchmark::State& state) {
  WriterInput& in = Writer();
  for (auto _ : state) {
    std::FILE* file = std::fopen(kCensusPath.c_str(), "w");
    if (!WriteCensus(file, in.table, in.attribs, false, true)) state.SkipWithError("write failed");
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(in.bytes.size()));
}

void FwriteSameBytes(benchmark::State& state) {
  WriterInput& in = Writer();
  for (auto _ : state) {
    std::FILE* file = std::fopen(kCensusPath.c_str(), "w");
    if (std::fwrite(in.bytes.data(), 1, in.bytes.size(), file) != in.bytes.size())
      state.SkipWithError("write failed");
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(in.bytes.size()));
}

BENCHMARK(WriteCensusFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(FwriteSameBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Looking up every chunk of a node that holds `chunks` of them; the time per look-up
// should not grow with the count.
void ChunkLookup(benchmark::State& state) {
  const auto chunks = static_cast<std::uint32_t>(state.range(0));
  Scene scene;
  SceneNode* node = scene.AddNode("Part01");
  for (std::uint32_t sub = 0; sub < chunks; ++sub)
    PutText(node, "oak", static_cast<std::int32_t>(sub));
  for (auto _ : state) {
    for (std::uint32_t sub = 0; sub < chunks; ++sub)
      benchmark::DoNotOptimize(node->GetAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, sub));
  }
  state.SetItemsProcessed(state.iterations() * chunks);
}

// Up to 8 chunks a node scans them; beyond, it looks them up by hash.
BENCHMARK(ChunkLookup)->ArgName("chunks")->Arg(4)->Arg(16)->Arg(1000);

// 100k lines of every sort: definitions, long lines, words without numbers, blanks.
void ReadAttribLines(benchmark::State& state) {
  const std::string path = "/tmp/kit_attrib_bench.att";
  std::FILE* out = std::fopen(path.c_str(), "w");
  for (int i = 0; i < 100000; ++i) {
    switch (i % 4) {
      case 0:
        std::fprintf(out, "%d Material%d\n", i % 100000, i);
        break;
      case 1:
        std::fprintf(out, "  -%d   Colour code %s\n", i % 10000, std::string(80, 'x').c_str());
        break;
      case 2:
        std::fprintf(out, "Notes on line %d\n", i);
        break;
      default:
        std::fprintf(out, "\n");
        break;
    }
  }
  std::fclose(out);
  for (auto _ : state) {
    AttribTable table;
    std::FILE* file = std::fopen(path.c_str(), "r");
    ReadAttribFile(file, table);
    std::fclose(file);
    benchmark::DoNotOptimize(table.data());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

BENCHMARK(ReadAttribLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nTargets, as ratios of runs of this process:\n");
  // Per look-up: 1000 look-ups against 16.
  const bool holds =
      reporter.PrintTarget("chunk look-up among 1000 chunks / among 16", "ChunkLookup/chunks:1000",
                           "ChunkLookup/chunks:16", 2, 16.0 / 1000.0);
  // The collector's growth and the writer's cost against fwrite vary from run to run here by
  // more than any target on them would tell apart.
  std::printf("Figures, without a target:\n");
  const char* const kKinds[] = {"few names", "unique names", "groups"};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string name = "Indexed/kind:" + std::to_string(kind) + "/nodes:";
    reporter.PrintFigure((std::string("collector t(1M) / t(100k), ") + kKinds[kind]).c_str(),
                         name + "1000000", name + "100000");
  }
  reporter.PrintFigure("writer / one fwrite of the same bytes", "WriteCensusFile",
                       "FwriteSameBytes");
  return holds ? 0 : 1;
}
