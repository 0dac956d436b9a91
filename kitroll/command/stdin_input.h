#pragma once

// `-` as an input: the model on standard input, copied to a private file of its format's
// extension, which the model reader reads as it reads any file. A format that names other
// files beside it (a glTF in JSON and its buffers) cannot come this way.

#include <cstddef>
#include <memory>
#include <string>

#include "inputs.h"
#include "model_sniff.h"
#include "work_folder.h"

namespace kitroll {

// Removes its copy of standard input when it goes, or when a signal ends the process.
class StdinInput {
 public:
  // Where `expanded` names "-": reads standard input, up to `megabytes`, into a file of the
  // format that `format` names (empty: the one its first bytes show) and points the input
  // there (Input::readFrom), or gives the input the reason why it cannot be read
  // (Input::refusal). -1 to go on; else the exit code, after the reason on stderr, where
  // "-" is given twice or standard input is a terminal.
  int Take(ExpandedInputs& expanded, const std::string& format, std::size_t megabytes);

 private:
  std::unique_ptr<WorkFolder> folder_;
};

}  // namespace kitroll
