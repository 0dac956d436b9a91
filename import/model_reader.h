#pragma once

// The model reader process that ImportModel reads through (model-reader, beside the
// running program or where the build put it).

#include <string>
#include <sys/types.h>
#include <vector>

#include "model_import.h"
#include "scene/scene.h"

namespace modelimport {

// Owns one reader process, started on first use and again after one ended badly, so
// that a run of files pays for starting it and loading the library once. Not for use
// by several threads at once: each thread keeps its own.
class ModelReader {
 public:
  ModelReader() = default;
  ModelReader(const ModelReader&) = delete;
  ModelReader& operator=(const ModelReader&) = delete;
  // Lets the idle process end, and waits for it.
  ~ModelReader();

  // As ImportModel.
  bool Import(const std::string& path, const ImportOptions& options, scene::Scene& scene,
              std::string& error, std::vector<std::string>* warnings, bool* unrecognised,
              std::vector<std::string>* opened, bool* unitAssumed,
              std::vector<std::string>* propertyNames);

 private:
  bool Start(const ImportLimits& limits, std::string& why);
  // Lets the idle process end, and passes on what it says when it does not end cleanly.
  void Retire();
  // Ends the process: politely when it is idle, else by SIGKILL. Returns its wait status.
  int Stop(bool kill);
  // Waits for the reply within the limit, adding the files that the reader notes it opened
  // to `opened`; false when the process ended or was killed, with `why` the reason.
  bool Await(const ImportLimits& limits, std::string& payload, std::vector<std::string>& opened,
             std::string& why);

  pid_t pid_ = -1;
  int channel_ = -1;      // requests and replies
  int diagnostics_ = -1;  // the process's stdout and stderr
  std::size_t megabytes_ = 0;
  std::string received_;
  std::string diagnosticText_;
};

}  // namespace modelimport
