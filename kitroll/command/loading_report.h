#pragma once

// What the inputs' loading has to say on stderr, said as they load: each input's warnings
// and refusal once it and every input before it are done, so that the lines come in the
// order of the inputs however many load at once.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "inputs.h"
#include "load_inputs.h"
#include "record/refusal.h"
#include "progress.h"

namespace kitroll {

struct LoadingReport {
  bool all = true;               // every input loaded or was no model of a walk, every folder read
  std::size_t loaded = 0;        // how many inputs loaded
  std::vector<Refusal> refused;  // what could not be counted, in the order said
  std::size_t unknownNames = 0;  // columns and --name-by that no node has (UnknownNameLines)
};

// Says, in the order of the inputs as given: for each folder, first what of it could not be
// read, and after its files those that it skipped (those of no model format and those that
// no reader recognised) in one line, and that it gave no model where it was read whole and
// held none; each input's warnings and refusal. Where more than one input was given or a
// folder was walked, the refusals are counted again at the end.
class LoadingReporter {
 public:
  // `loaded` is filled as the inputs load; `progress` shows the progress line that the
  // lines are written over.
  LoadingReporter(const ExpandedInputs& expanded, const std::vector<LoadedInput>& loaded,
                  Progress& progress);

  // Input `input` is done: says what it, and the inputs after it that are done, have to
  // say once every input before it is done. From any thread.
  void Done(std::size_t input);
  // Once every input is done: what is left to say, the count of the refusals, the report.
  LoadingReport Finish();

 private:
  void Say(const std::string& line);
  void Refuse(const Refusal& refusal);
  void FoldersFrom(std::size_t input);
  void FolderEnds(std::size_t input);
  void EndFolder(const WalkedFolder& folder);
  void Report(std::size_t input);

  const ExpandedInputs& expanded_;
  const std::vector<LoadedInput>& loaded_;
  Progress& progress_;
  std::mutex mutex_;
  std::vector<bool> done_;
  std::size_t next_ = 0;    // the first input not yet reported
  std::size_t folder_ = 0;  // the first folder not yet started
  std::size_t refusedInputs_ = 0;
  LoadingReport report_;
};

// "3 of 120 inputs refused", "3 of 120 inputs and 1 folder refused", "1 folder refused".
std::string RefusedLine(std::size_t inputs, std::size_t of, std::size_t folders);

}  // namespace kitroll
