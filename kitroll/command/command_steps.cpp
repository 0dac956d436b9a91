#include "command_steps.h"

#include <algorithm>
#include <cstdio>

#include "progress.h"

namespace kitroll {

void Say(const std::string& line) {
  std::fprintf(stderr, "kitroll: %s\n", line.c_str());
}

std::vector<minihost::KeptFile> KeptInputs(const std::vector<Input>& inputs) {
  std::vector<minihost::KeptFile> kept;
  for (const Input& input : inputs) kept.push_back({input.path, "one of the inputs"});
  return kept;
}

std::vector<minihost::KeptFile> ReadForInputs(const std::vector<Input>& inputs,
                                              const std::vector<LoadedInput>& loaded) {
  std::vector<minihost::KeptFile> kept;
  for (std::size_t i = 0; i < loaded.size(); ++i)
    for (const std::string& file : loaded[i].opened)
      kept.push_back({file, "part of the input " + inputs[i].path});
  return kept;
}

bool TargetRefused(const std::string& output, const std::vector<minihost::KeptFile>& kept) {
  if (output.empty()) return false;
  const std::string refused = minihost::RefusedTarget(output, kept);
  if (!refused.empty()) Say(refused);
  return !refused.empty();
}

std::vector<LoadedInput> LoadExpanded(const ExpandedInputs& expanded,
                                      const minihost::ImportOptions& options, unsigned jobs,
                                      std::size_t readersMegabytes) {
  const unsigned wanted =
      static_cast<unsigned>(std::min<std::size_t>(jobs, expanded.inputs.size()));
  const std::size_t megabytes = readersMegabytes != 0 ? readersMegabytes : AvailableMegabytes();
  // A system that does not say what it has available is not held back.
  const unsigned fit = megabytes != 0 ? ReadersThatFit(wanted, megabytes) : wanted;
  if (fit < wanted)
    Say("--jobs " + std::to_string(jobs) + ": " + std::to_string(fit) + " model reader" +
        (fit == 1 ? "" : "s") + " at a time fit in " + std::to_string(megabytes) +
        " MB of memory; the other jobs wait");
  Progress progress(expanded.inputs.size());
  return LoadInputs(expanded.inputs, options, fit, progress);
}

namespace {

void Refuse(const Refusal& refusal, LoadingReport& report) {
  report.refused.push_back(refusal);
  Say(refusal.path + ": " + refusal.reason);
}

// Says the folder's skipped files, what of it could not be read, and that it gave no model
// where all of it was read and gave none.
void ReportFolder(const WalkedFolder& folder, const std::vector<LoadedInput>& loaded,
                  LoadingReport& report) {
  std::size_t notModels = 0;
  for (std::size_t i = folder.first; i < folder.first + folder.count; ++i)
    notModels += loaded[i].notModel;
  if (folder.skipped + notModels != 0) Say(FilesSkipped(folder.path, folder.skipped + notModels));
  for (const Refusal& unreadable : folder.unreadable) Refuse(unreadable, report);
  if (folder.unreadable.empty() && notModels == folder.count)
    Refuse({folder.path, "no model file in it"}, report);
}

}  // namespace

LoadingReport ReportLoading(const ExpandedInputs& expanded,
                            const std::vector<LoadedInput>& loaded) {
  LoadingReport report;
  std::size_t folder = 0;
  // Each folder where it stood among the inputs: before the first of its files.
  const auto foldersUpTo = [&](std::size_t input) {
    for (; folder < expanded.folders.size() && expanded.folders[folder].first <= input; ++folder)
      ReportFolder(expanded.folders[folder], loaded, report);
  };
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    foldersUpTo(i);
    const LoadedInput& input = loaded[i];
    for (const std::string& warning : input.warnings) Say(warning);
    report.loaded += input.loaded;
    if (input.loaded || input.notModel) continue;
    Say(input.error);
    // The error names the file first, as every reader's does.
    const std::string& path = expanded.inputs[i].path;
    const bool named = input.error.compare(0, path.size() + 2, path + ": ") == 0;
    report.refused.push_back({path, named ? input.error.substr(path.size() + 2) : input.error});
  }
  foldersUpTo(loaded.size());
  report.all = report.refused.empty();
  return report;
}

}  // namespace kitroll
