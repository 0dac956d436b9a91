#pragma once

// The steps that every kitroll command takes around its own work.

#include <string>
#include <vector>

#include "inputs.h"
#include "load_inputs.h"
#include "output/refusal.h"
#include "scene/output_file.h"

namespace kitroll {

// One line on stderr, "kitroll: " first.
void Say(const std::string& line);

// The inputs as files that the output must not replace.
std::vector<minihost::KeptFile> KeptInputs(const std::vector<Input>& inputs);

// The files that the model reader opened for the inputs (a glTF's buffers, an OBJ's
// materials), known once they are loaded, as files that the output must not replace.
std::vector<minihost::KeptFile> ReadForInputs(const std::vector<Input>& inputs,
                                              const std::vector<LoadedInput>& loaded);

// Says why `output` may not be written, if it may not; true then.
bool TargetRefused(const std::string& output, const std::vector<minihost::KeptFile>& kept);

// The inputs loaded with the progress line, by no more jobs at once than model readers fit
// in `readersMegabytes` (0: the memory available), with a note when that is fewer than
// `jobs`.
std::vector<LoadedInput> LoadExpanded(const ExpandedInputs& expanded,
                                      const minihost::ImportOptions& options, unsigned jobs,
                                      std::size_t readersMegabytes);

struct LoadingReport {
  bool all = true;               // every input loaded or was no model of a walk, every folder read
  std::size_t loaded = 0;        // how many inputs loaded
  std::vector<Refusal> refused;  // what could not be counted, in the order said
};

// Says, in the order of the inputs as given, each folder's skipped files (those of no model
// format and those that no reader recognised) in one line, what of it could not be read,
// and that it gave no model where it was read whole and held none; and each input's
// warnings and failure.
LoadingReport ReportLoading(const ExpandedInputs& expanded, const std::vector<LoadedInput>& loaded);

}  // namespace kitroll
