#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace outputtest {

// What Python's csv module reads from `bytes` (a list of records, each a list of fields),
// or what its json module reads, as JSON; python3 reads the bytes as UTF-8 from a file.
// Null, with a test failure, when python3 fails.
nlohmann::json ReadWithPythonCsv(const std::string& bytes);
nlohmann::json ReadWithPythonJson(const std::string& bytes);

}  // namespace outputtest
