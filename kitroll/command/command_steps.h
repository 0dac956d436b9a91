#pragma once

// The steps that every kitroll command takes around its own work.

#include <string>
#include <vector>

#include "inputs.h"
#include "load_inputs.h"
#include "output_file.h"

namespace kitroll {

// One line on stderr, "kitroll: " first.
void Say(const std::string& line);

// The inputs as files that the output must not replace.
std::vector<KeptFile> KeptInputs(const std::vector<Input>& inputs);

// Says why `output` may not be written, if it may not; true then.
bool TargetRefused(const std::string& output, const std::vector<KeptFile>& kept);

// What the folder walk noted, then the inputs loaded with the progress line, by no more
// jobs at once than model readers fit in `readersMegabytes` (0: the memory available),
// with a note when that is fewer than `jobs`.
std::vector<LoadedInput> LoadExpanded(const ExpandedInputs& expanded,
                                      const minihost::ImportOptions& options, unsigned jobs,
                                      std::size_t readersMegabytes);

struct LoadingReport {
  bool all = true;         // every input loaded, and every folder could be walked
  std::size_t loaded = 0;  // how many inputs loaded
};

// Says each input's warnings and failure in input order.
LoadingReport ReportLoading(const ExpandedInputs& expanded, const std::vector<LoadedInput>& loaded);

}  // namespace kitroll
