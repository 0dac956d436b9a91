#include "command_steps.h"

#include <algorithm>
#include <cstdio>

#include "progress.h"

namespace kitroll {

void Say(const std::string& line) {
  std::fprintf(stderr, "kitroll: %s\n", line.c_str());
}

std::vector<KeptFile> KeptInputs(const std::vector<Input>& inputs) {
  std::vector<KeptFile> kept;
  for (const Input& input : inputs) kept.push_back({input.path, "one of the inputs"});
  return kept;
}

bool TargetRefused(const std::string& output, const std::vector<KeptFile>& kept) {
  if (output.empty()) return false;
  const std::string refused = RefusedTarget(output, kept);
  if (!refused.empty()) Say(refused);
  return !refused.empty();
}

std::vector<LoadedInput> LoadExpanded(const ExpandedInputs& expanded,
                                      const minihost::ImportOptions& options, unsigned jobs,
                                      std::size_t readersMegabytes) {
  for (const std::string& note : expanded.notes) Say(note);
  for (const std::string& folderError : expanded.errors) Say(folderError);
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

LoadingReport ReportLoading(const ExpandedInputs& expanded,
                            const std::vector<LoadedInput>& loaded) {
  LoadingReport report;
  report.all = expanded.errors.empty();
  for (const LoadedInput& input : loaded) {
    for (const std::string& warning : input.warnings) Say(warning);
    if (!input.loaded) Say(input.error);
    report.all = report.all && input.loaded;
    report.loaded += input.loaded;
  }
  return report;
}

}  // namespace kitroll
