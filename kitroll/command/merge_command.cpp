#include "merge_command.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attrib/attrib_store.h"

#include "census_command.h"
#include "census_units.h"
#include "inputs.h"
#include "output/census_output.h"
#include "output/tsv_output.h"
#include "record/census_record.h"
#include "platform/exit_codes.h"
#include "platform/read_file.h"

namespace kitroll {

namespace {

// The arguments of a census made as `settings` say, the output's as `args` say.
CensusArguments CountedAs(const CensusArguments& args, const CensusSettings& settings) {
  CensusArguments counted = args;
  counted.explodeGroups = settings.explodeGroups;
  counted.showSubgroups = settings.showSubgroups;
  counted.ignoreAttributes = settings.ignoreAttributes;
  counted.split = settings.split;
  counted.flat = settings.flat;
  counted.looseNames = settings.looseNames;
  counted.nameBy = settings.nameBy;
  counted.sort = settings.sort;
  counted.units = settings.units;
  counted.fileUnits = settings.fileUnits;
  counted.rounding = RoundingOf(settings);
  return counted;
}

// Each census's record, read one after the other; false after naming the first that cannot
// be read, whose --sort keys cannot order it, or was made otherwise than the first.
bool ReadRecords(const CensusArguments& args, std::vector<ReadRecord>& records) {
  for (const std::string& path : args.inputs) {
    std::string text, error;
    ReadRecord record;
    if (!platform::ReadWholeFile(path, text, error) ||
        !ReadCensusRecord(text, path, record, error)) {
      Say(error);
      return false;
    }
    const std::string fault = SortFault(CountedAs(args, record.settings), record.settings.attribs);
    if (!fault.empty()) {
      Say(path + ": census.options.sort: " + fault);
      return false;
    }
    if (!records.empty()) {
      CensusSettings made = record.settings;
      UnitsOnlyWithSizes(made, records.front().settings);
      const std::string differs =
          SettingsDifference(made, records.front().settings, args.inputs.front());
      if (!differs.empty()) {
        Say(path + ": cannot be merged with " + args.inputs.front() + ": " + differs);
        return false;
      }
    }
    records.push_back(std::move(record));
  }
  return true;
}

// A model's names and texts as the import makes them: control characters as '?'. A scene
// file's keep their bytes, as the census of it keeps them.
void AsImported(scene::Scene& scene, const AttribTable& attribs) {
  scene.ForEach([&attribs](scene::SceneNode& node, int) {
    node.SetName(TsvPath(node.Name()));
    for (const AttribDef& def : attribs) {
      const std::optional<std::string_view> text = ViewAttribText(&node, def.id);
      if (!text) continue;
      const std::string shown = TsvPath(std::string(*text));
      if (shown == *text) continue;
      auto* data = static_cast<char*>(HostMalloc(shown.size() + 1));
      if (data == nullptr) throw std::bad_alloc();
      std::memcpy(data, shown.c_str(), shown.size() + 1);
      PutAttribText(&node, data, static_cast<std::uint32_t>(shown.size() + 1), def.id);
    }
  });
}

}  // namespace

int RunMerge(const CensusArguments& args) {
  std::vector<Input> files;
  for (const std::string& path : args.inputs) files.push_back({path, false});
  if (TargetRefused(args.output, KeptInputs(files))) return platform::kExitBadArguments;
  std::vector<ReadRecord> records;
  if (!ReadRecords(args, records)) return platform::kExitUnreadable;

  // The census that one run over every input of every census gives, made the same way.
  const CensusSettings& settings = records.front().settings;
  const CensusArguments counted = CountedAs(args, settings);
  std::vector<Input> inputs;
  std::vector<LoadedInput> loaded;
  // What the censuses could not count, as one run over their inputs says and lists it.
  std::vector<Refusal> refused;
  for (ReadRecord& record : records) {
    for (const Refusal& refusal : record.refused)
      Say(TsvPath(refusal.path + ": " + refusal.reason));
    refused.insert(refused.end(), record.refused.begin(), record.refused.end());
    for (ReadInput& input : record.inputs) {
      if (!IsSceneFileName(input.path)) AsImported(input.scene, settings.attribs);
      inputs.push_back({input.path, true});
      loaded.emplace_back();
      loaded.back().scene = std::move(input.scene);
      loaded.back().loaded = true;
      loaded.back().unitAssumed = input.unitAssumed;
    }
  }
  // A saved census keeps names, counts and texts, not the geometry that pictures need.
  PageFacts page = PageFactsOf(counted, settings.attribs, inputs, loaded, nullptr);
  page.noShapes = "a saved census carries no geometry, and this page merges saved censuses";
  std::string bytes, error;
  if (!RenderLoaded(counted, settings.attribs, inputs, loaded, bytes, error, &page, &refused) ||
      !platform::WriteOutput(args.output, bytes, error)) {
    Say(error);
    return platform::kExitFailedCommand;
  }
  return refused.empty() ? platform::kExitDone : platform::kExitUnreadable;
}

}  // namespace kitroll
