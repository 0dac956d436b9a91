#pragma once

// The format of a command's output: the one that --format asks, else the one that -o's
// extension names.

#include <string>
#include <vector>

namespace kitroll {

// The format that the extension of `output` names, in any case: "csv", "json", "html" (also
// .htm), "tsv" (also .txt); empty for any other or none.
std::string ExtensionFormat(const std::string& output);

struct FormatChoice {
  std::string format;   // what to write; empty when refused
  std::string note;     // a word for stderr: --format and the extension disagree; or empty
  std::string refusal;  // why the extension's format cannot be written; or empty
};

// What `command` writes to `output` (empty: stdout): `asked` where --format was given (empty:
// not given), else the format of the extension where it is one of `formats`, else tsv. An
// extension that names a format that the command does not write is refused. No extension
// names the export; .tsv and .txt agree with it.
FormatChoice ChooseFormat(const std::string& command, const std::string& asked,
                          const std::string& output, const std::vector<std::string>& formats);

}  // namespace kitroll
