#include "python_reader.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "temp_file.h"

namespace outputtest {

namespace {

// Runs `program` on the bytes, in a file; the program prints what it read as ASCII JSON.
nlohmann::json RunPython(const std::string& bytes, const std::string& program) {
  std::string input = testsupport::TempPath("output.txt");
  std::string script = testsupport::TempPath("read.py");
  testsupport::WriteBytes(input, bytes);
  testsupport::WriteBytes(script, program);
  std::string command = "python3 '" + script + "' '" + input + "'";
  std::string printed;
  std::FILE* child = popen(command.c_str(), "r");
  EXPECT_NE(child, nullptr) << command;
  if (child == nullptr) return nullptr;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
    printed.append(buffer, n);
  int status = pclose(child);
  std::remove(input.c_str());
  std::remove(script.c_str());
  EXPECT_EQ(status, 0) << command << " printed " << printed;
  if (status != 0) return nullptr;
  return nlohmann::json::parse(printed);
}

}  // namespace

nlohmann::json ReadWithPythonCsv(const std::string& bytes) {
  return RunPython(bytes,
                   "import csv, json, sys\n"
                   "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                   "    print(json.dumps(list(csv.reader(f, strict=True))))\n");
}

nlohmann::json ReadWithPythonJson(const std::string& bytes) {
  return RunPython(bytes,
                   "import json, sys\n"
                   "with open(sys.argv[1], encoding='utf-8') as f:\n"
                   "    print(json.dumps(json.load(f)))\n");
}

}  // namespace outputtest
