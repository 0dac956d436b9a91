/*
 * Turns a model piped into the command into a file that can be opened by path. Take looks for the
 * input written as "-", reads standard input whole into memory, settles the format and writes the
 * bytes into a WorkFolder, then records the copy's path on the input. A failure of that one input
 * becomes its refusal and the return value still says to go on, while misuse of "-" itself returns
 * an exit code. The folder belongs to the StdinInput, so that object must outlive the reading of
 * the copy.
 */
#include "stdin_input.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "command_steps.h"
#include "model_sniff.h"
#include "platform/exit_codes.h"

namespace kitroll {

namespace {

constexpr const char* kGltfJson =
    "a glTF in JSON names its buffers and images as files beside it, which standard input "
    "has none of: pipe a .glb, or name the .gltf file";

std::string UnknownFormat() {
  std::string list;
  for (const char* format : kStdinFormats) list += (list.empty() ? "" : ", ") + std::string(format);
  return "its format is none that kitroll tells from the first bytes (" + list +
         "): name it with --stdin-format";
}

// Standard input whole, or false where it holds more than `most` bytes.
bool ReadStdin(std::size_t most, std::string& bytes) {
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    // Tested before the append, so `bytes` never grows past `most`; input of exactly `most` bytes
    // still passes.
    if (bytes.size() + got > most) return false;
    bytes.append(buffer, got);
  }
  return true;
}

}  // namespace

int StdinInput::Take(ExpandedInputs& expanded, const std::string& format, std::size_t megabytes) {
  Input* named = nullptr;
  for (Input& input : expanded.inputs) {
    // An entry found inside a folder is never standard input, whatever its path.
    if (input.inFolder || input.path != "-") continue;
    if (named != nullptr) {
      Say("- is given twice: standard input is read once");
      return platform::kExitBadArguments;
    }
    named = &input;
  }
  if (named == nullptr) return -1;
  // Asked before the read, which on a terminal would wait for typed input.
  if (::isatty(STDIN_FILENO)) {
    Say("-: standard input is a terminal: pipe a model into it (kitroll census - < model.glb)");
    return platform::kExitBadArguments;
  }
  std::string bytes;
  if (!ReadStdin(megabytes << 20, bytes)) {
    named->refusal = "larger than --memory-limit (" + std::to_string(megabytes) + " MB)";
    return -1;
  }
  const std::string extension = format.empty() ? SniffedFormat(bytes) : format;
  if (extension == "gltf" || extension.empty()) {
    named->refusal = extension.empty() ? UnknownFormat() : kGltfJson;
    return -1;
  }
  folder_ = std::make_unique<WorkFolder>("kitroll-stdin");
  if (folder_->Path().empty()) {
    named->refusal = "cannot be copied: no temporary folder in " + folder_->Where() + ": " +
                     std::strerror(folder_->Error());
    return -1;
  }
  const std::string copy = folder_->Path() + "/stdin." + extension;
  std::ofstream out(copy, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, because buffered bytes may meet a full disk only when they are
  // flushed.
  out.close();
  if (!out) {
    named->refusal = "cannot be copied to " + folder_->Where();
    return -1;
  }
  named->readFrom = copy;
  return -1;
}

}  // namespace kitroll
