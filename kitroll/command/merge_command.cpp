#include "merge_command.h"

#include <string>
#include <vector>

#include "census_command.h"
#include "output/census_record.h"
#include "scene/exit_codes.h"
#include "scene/read_file.h"

namespace kitroll {

namespace {

// Each census's record, read one after the other; false after naming the first that cannot
// be read or was made otherwise than the first.
bool ReadRecords(const std::vector<std::string>& paths, std::vector<ReadRecord>& records) {
  for (const std::string& path : paths) {
    std::string text, error;
    ReadRecord record;
    if (!minihost::ReadWholeFile(path, text, error) ||
        !ReadCensusRecord(text, path, record, error)) {
      Say(error);
      return false;
    }
    if (!records.empty()) {
      const std::string differs =
          SettingsDifference(record.settings, records.front().settings, paths.front());
      if (!differs.empty()) {
        Say(path + ": cannot be merged with " + paths.front() + ": " + differs);
        return false;
      }
    }
    records.push_back(std::move(record));
  }
  return true;
}

}  // namespace

int RunMerge(const CensusArguments& args) {
  std::vector<Input> files;
  for (const std::string& path : args.inputs) files.push_back({path, false});
  if (TargetRefused(args.output, KeptInputs(files))) return minihost::kExitBadArguments;
  std::vector<ReadRecord> records;
  if (!ReadRecords(args.inputs, records)) return minihost::kExitUnreadable;

  // The census that one run over every input of every census gives, made the same way.
  const CensusSettings& settings = records.front().settings;
  CensusArguments counted = args;
  counted.explodeGroups = settings.explodeGroups;
  counted.showSubgroups = settings.showSubgroups;
  counted.ignoreAttributes = settings.ignoreAttributes;
  counted.split = settings.split;
  counted.flat = settings.flat;
  counted.looseNames = settings.looseNames;
  counted.nameBy = settings.nameBy;
  std::vector<Input> inputs;
  std::vector<LoadedInput> loaded;
  // What the censuses could not count, as one run over their inputs lists it.
  std::vector<Refusal> refused;
  for (ReadRecord& record : records) {
    refused.insert(refused.end(), record.refused.begin(), record.refused.end());
    for (ReadInput& input : record.inputs) {
      inputs.push_back({input.path, true});
      loaded.emplace_back();
      loaded.back().scene = std::move(input.scene);
      loaded.back().loaded = true;
    }
  }
  std::string bytes, error;
  if (!RenderLoaded(counted, settings.attribs, inputs, loaded, bytes, error, nullptr, &refused) ||
      !minihost::WriteOutput(args.output, bytes, error)) {
    Say(error);
    return minihost::kExitFailedCommand;
  }
  return minihost::kExitDone;
}

}  // namespace kitroll
