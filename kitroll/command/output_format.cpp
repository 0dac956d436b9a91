#include "output_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kitroll {

std::string ExtensionFormat(const std::string& output) {
  std::string extension = std::filesystem::path(output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".csv" || extension == ".json" || extension == ".html" || extension == ".tsv")
    return extension.substr(1);
  if (extension == ".htm") return "html";
  if (extension == ".txt") return "tsv";
  return {};
}

FormatChoice ChooseFormat(const std::string& command, const std::string& asked,
                          const std::string& output, const std::vector<std::string>& formats) {
  const std::string named = ExtensionFormat(output);
  // The export is the module's TSV, which it saves as .txt.
  const bool agrees = named.empty() || named == asked || (named == "tsv" && asked == "export");
  if (!asked.empty())
    return {asked, agrees ? "" : output + ": written as " + asked + ", as --format asks", ""};
  if (named.empty()) return {"tsv", "", ""};
  if (std::find(formats.begin(), formats.end(), named) != formats.end()) return {named, "", ""};
  std::string list;
  for (std::size_t i = 0; i < formats.size(); ++i)
    list += (i == 0 ? "" : i + 1 == formats.size() ? " or " : ", ") + formats[i];
  return {"", "",
          "-o " + output + ": kitroll " + command + " writes no " + named + ", only " + list +
              " (--format)"};
}

}  // namespace kitroll
