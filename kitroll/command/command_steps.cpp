/*
 * Holds the steps around a command's own work: messages, the files that an output must not
 * replace, and the loading of inputs. TargetRefused can be asked twice, with KeptInputs before
 * loading and with ReadForInputs after it, since the files that a reader opened are known only
 * from the loaded inputs. LoadExpanded limits the readers by inputs and memory, and a reporter
 * gathers what the caller gets in `report`.
 */
#include "command_steps.h"

#include <algorithm>
#include <cstdio>

#include "progress.h"

namespace kitroll {

void Say(const std::string& line) {
  std::fprintf(stderr, "kitroll: %s\n", line.c_str());
}

std::vector<platform::KeptFile> KeptInputs(const std::vector<Input>& inputs) {
  std::vector<platform::KeptFile> kept;
  for (const Input& input : inputs) kept.push_back({input.path, "one of the inputs"});
  return kept;
}

std::vector<platform::KeptFile> ReadForInputs(const std::vector<Input>& inputs,
                                              const std::vector<LoadedInput>& loaded) {
  std::vector<platform::KeptFile> kept;
  for (std::size_t i = 0; i < loaded.size(); ++i)
    for (const std::string& file : loaded[i].opened)
      kept.push_back({file, "part of the input " + inputs[i].path});
  return kept;
}

bool TargetRefused(const std::string& output, const std::vector<platform::KeptFile>& kept) {
  // Without an output path there is no file to replace, so nothing is refused.
  if (output.empty()) return false;
  const std::string refused = platform::RefusedTarget(output, kept);
  if (!refused.empty()) Say(refused);
  return !refused.empty();
}

std::vector<LoadedInput> LoadExpanded(const ExpandedInputs& expanded,
                                      const modelimport::ImportOptions& options, unsigned jobs,
                                      std::size_t readersMegabytes, LoadingReport& report) {
  // Eight jobs for three inputs make `wanted` 3, and the note below compares with that 3, so it
  // stays silent when three readers fit.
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
  // One slot per input from the start, so that an index means the same model here and in
  // `expanded.inputs`.
  std::vector<LoadedInput> loaded(expanded.inputs.size());
  LoadingReporter reporter(expanded, loaded, progress);
  LoadInputs(expanded.inputs, options, fit, progress, loaded,
             [&](std::size_t input) { reporter.Done(input); });
  progress.Stop();
  report = reporter.Finish();
  return loaded;
}

}  // namespace kitroll
