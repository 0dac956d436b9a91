/*
 * Declares the options that choose an attribute table and, once they are parsed, loads that table.
 * The Add functions only bind the caller's variables to the command; LoadAttributeTable takes the
 * parsed strings and reports on stderr.
 */
#include "attribute_options.h"

#include <cstdio>
#include <vector>

#include "attributes/attrib_text.h"
#include "platform/exit_codes.h"

namespace options {

void AddAttributeOptions(CLI::App& command, const AttributeOptions& options) {
  // CLI11 writes through these references while parsing, so the two strings must outlive the
  // parse; the struct itself need not.
  CLI::Option* attributes =
      command.add_option("--attributes", options.attributes, options.attributesHelp)
          ->type_name("FILE.att");
  command.add_option("--columns", options.columns, options.columnsHelp)
      ->type_name("NAME,...")
      ->excludes(attributes);
}

void AddLooseNamesOption(CLI::App& command, bool& looseNames, const std::string& help) {
  command.add_flag("--loose-names", looseNames, help);
}

int LoadAttributeTable(const char* program, const std::string& attributes,
                       const std::string& columns, AttribTable& table) {
  std::string error;
  if (!columns.empty() && !attributes::ColumnsTable(columns, table, error)) {
    std::fprintf(stderr, "%s: %s\nRun with --help for more information.\n", program, error.c_str());
    return platform::kExitBadArguments;
  }
  if (!attributes.empty()) {
    std::vector<std::string> notes;
    const bool read = attributes::ReadCheckedAttribFile(attributes, table, notes, error);
    // Printed before `read` is looked at, so that a file that fails still shows its notes.
    for (const std::string& note : notes) std::fprintf(stderr, "%s: %s\n", program, note.c_str());
    if (!read) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return platform::kExitUnreadable;
    }
  }
  // Not 0, which is itself an exit code (kExitDone).
  return -1;
}

}  // namespace options
