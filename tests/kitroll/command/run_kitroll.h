#pragma once

// Runs the built kitroll binary as a user would, and what it printed and returned.

#include <string>
#include <vector>

#include <sys/types.h>

namespace kitroll_test {

struct RunResult {
  int exitCode = -1;  // -1: it did not end normally
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string folder;         // where it starts; empty: here
  off_t fileSizeLimit = -1;   // RLIMIT_FSIZE in bytes; -1: none
  bool unprivileged = false;  // as "nobody" when the test runs as root, so that permissions hold
  std::vector<std::string> environment;  // NAME=VALUE settings added to this process's
  std::string input;  // the file that its standard input reads; empty: this process's
};

// `kitroll ARGS...`, stdout and stderr each into a file of their own.
RunResult RunKitroll(const std::vector<std::string>& args, const RunOptions& options = {});

// Any program so: `argv[0]` is its path.
RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// A fresh folder removed with its content when this goes.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& Path() const { return path_; }
  // `name` below the folder, with the bytes written there, folders made as needed.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// `a` followed by `b`, to put command lines together.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b);

// A Wavefront OBJ with one triangle object per name.
std::string ObjModel(const std::vector<std::string>& names);

}  // namespace kitroll_test
