// ImportModel through a reader process of the calling thread's own (model_reader.h).

#include "model_import.h"
#include "model_reader.h"

namespace modelimport {

bool ImportModel(const std::string& path, const ImportOptions& options, scene::Scene& scene,
                 std::string& error, std::vector<std::string>* warnings, bool* unrecognised,
                 std::vector<std::string>* opened, bool* unitAssumed,
                 std::vector<std::string>* propertyNames) {
  thread_local ModelReader reader;
  return reader.Import(path, options, scene, error, warnings, unrecognised, opened, unitAssumed,
                       propertyNames);
}

}  // namespace modelimport
