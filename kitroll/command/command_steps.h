#pragma once

// The steps that every kitroll command takes around its own work.

#include <string>
#include <vector>

#include "inputs.h"
#include "load_inputs.h"
#include "loading_report.h"
#include "record/refusal.h"
#include "platform/output_file.h"

namespace kitroll {

// One line on stderr, "kitroll: " first.
void Say(const std::string& line);

// The inputs as files that the output must not replace.
std::vector<platform::KeptFile> KeptInputs(const std::vector<Input>& inputs);

// The files that the model reader opened for the inputs (a glTF's buffers, an OBJ's
// materials), known once they are loaded, as files that the output must not replace.
std::vector<platform::KeptFile> ReadForInputs(const std::vector<Input>& inputs,
                                              const std::vector<LoadedInput>& loaded);

// Says why `output` may not be written, if it may not; true then.
bool TargetRefused(const std::string& output, const std::vector<platform::KeptFile>& kept);

// The inputs loaded with the progress line, by no more jobs at once than model readers fit
// in `readersMegabytes` (0: the memory available), with a note when that is fewer than
// `jobs`; what they have to say said as they load (LoadingReporter) and in `report`.
std::vector<LoadedInput> LoadExpanded(const ExpandedInputs& expanded,
                                      const modelimport::ImportOptions& options, unsigned jobs,
                                      std::size_t readersMegabytes, LoadingReport& report);

}  // namespace kitroll
