#include "properties_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "command_steps.h"
#include "attributes/attrib_text.h"
#include "import/node_properties.h"
#include "import/property_list.h"
#include "inputs.h"
#include "model_formats.h"
#include "rows/census_rows.h"
#include "platform/exit_codes.h"
#include "stdin_input.h"
#include "scene/host_text.h"
#include "platform/output_file.h"

namespace kitroll {

namespace {

// Control characters as '?', cut as the import cuts a text, back in UTF-8.
std::string Shown(const std::string& utf8, std::size_t most) {
  std::string host = scene::HostName(utf8);
  if (host.size() > most) host.resize(most);
  return scene::HostTextToUtf8(host);
}

std::string Folded(const std::string& name) {
  std::string folded = scene::HostName(name);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

// At most this many of the names that no column can take are quoted.
constexpr std::size_t kUnfitQuoted = 3;

// The one line that says which names were left out.
std::string UnfitLine(const std::vector<std::string>& unfit) {
  std::string line =
      std::to_string(unfit.size()) + (unfit.size() == 1 ? " property name" : " property names") +
      " left out, since no column can take them (" + attributes::ColumnNameFault("") + "):";
  for (std::size_t i = 0; i < std::min(unfit.size(), kUnfitQuoted); ++i)
    line += (i == 0 ? " \"" : ", \"") + unfit[i] + "\"";
  return line + (unfit.size() > kUnfitQuoted ? ", ..." : "");
}

// A scene file's nodes carry attribute texts, no properties: say so, lest its empty list
// read as a fault.
void SaySceneFiles(const ExpandedInputs& expanded, const std::vector<LoadedInput>& loaded) {
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (loaded[i].loaded && expanded.inputs[i].sceneFile)
      Say(expanded.inputs[i].path + ": a scene file has no model properties");
}

}  // namespace

std::vector<PropertyRow> PropertyRows(const std::vector<LoadedInput>& loaded,
                                      std::vector<std::string>& unfit) {
  std::vector<PropertyRow> rows;
  std::unordered_map<std::string, std::size_t> index;
  // Each name that no column takes, once however often it comes.
  std::unordered_set<std::string> seenUnfit;
  for (const LoadedInput& input : loaded) {
    if (!input.loaded) continue;
    input.scene.ForEach([&](scene::SceneNode& node, int) {
      const std::vector<modelimport::NodeProperty> properties = modelimport::ListedProperties(node);
      // A node carries a name once, however often its file repeats it.
      std::vector<std::size_t> counted;
      for (const modelimport::NodeProperty& p : properties) {
        const std::string shown = Shown(p.name, std::string::npos);
        if (!attributes::ColumnNameFault(shown).empty()) {
          if (seenUnfit.insert(shown).second) unfit.push_back(shown);
          continue;
        }
        const std::string key =
            std::string(modelimport::SourceName(p.source)) + ':' + Folded(p.name);
        auto [at, added] = index.try_emplace(key, rows.size());
        if (added) {
          PropertyRow row;
          row.name = shown;
          row.source = modelimport::SourceName(p.source);
          row.type = p.type;
          rows.push_back(std::move(row));
        }
        PropertyRow& row = rows[at->second];
        if (std::find(counted.begin(), counted.end(), at->second) != counted.end()) continue;
        counted.push_back(at->second);
        ++row.nodes;
        if (!row.hasExample && p.text && !p.text->empty()) {
          row.hasExample = true;
          row.example = Shown(*p.text, modelimport::kAttribTextChars);
        }
      }
    });
  }
  return rows;
}

std::string RenderProperties(const std::vector<PropertyRow>& rows, Format format,
                             const std::vector<Refusal>& refused) {
  if (format == Format::kJson) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PropertyRow& row : rows)
      list.push_back({{"name", row.name},
                      {"source", row.source},
                      {"type", row.type},
                      {"nodes", row.nodes},
                      {"example", row.hasExample ? nlohmann::ordered_json(row.example)
                                                 : nlohmann::ordered_json()}});
    nlohmann::ordered_json refusals = nlohmann::ordered_json::array();
    for (const Refusal& refusal : refused)
      refusals.push_back(
          {{"path", ValidUtf8(refusal.path)}, {"reason", ValidUtf8(refusal.reason)}});
    return nlohmann::ordered_json{{"properties", list}, {"refused", refusals}}.dump(2) + "\n";
  }
  std::string out = "Name\tSource\tType\tNodes\tExample\n";
  for (const PropertyRow& row : rows)
    out += row.name + '\t' + row.source + '\t' + row.type + '\t' + std::to_string(row.nodes) +
           '\t' + row.example + '\n';
  return out;
}

int RunProperties(const CensusArguments& args) {
  ExpandedInputs expanded = ExpandInputs(args.inputs, IsModelExtension);
  StdinInput stdinInput;
  if (const int code = stdinInput.Take(expanded, args.stdinFormat, args.limits.megabytes);
      code >= 0)
    return code;
  if (TargetRefused(args.output, KeptInputs(expanded.inputs))) return platform::kExitBadArguments;
  modelimport::ImportOptions options = ReadingOptions(args);
  options.listProperties = true;
  LoadingReport report;
  const std::vector<LoadedInput> loaded =
      LoadExpanded(expanded, options, args.jobs, args.readersMegabytes, report);
  if (TargetRefused(args.output, ReadForInputs(expanded.inputs, loaded)))
    return platform::kExitBadArguments;
  if (report.loaded == 0) return platform::kExitUnreadable;
  SaySceneFiles(expanded, loaded);
  std::vector<std::string> unfit;
  const std::vector<PropertyRow> rows = PropertyRows(loaded, unfit);
  if (!unfit.empty()) Say(UnfitLine(unfit));
  std::string error;
  if (!platform::WriteOutput(args.output, RenderProperties(rows, args.format, report.refused),
                             error)) {
    Say(error);
    return platform::kExitFailedCommand;
  }
  return report.all ? platform::kExitDone : platform::kExitUnreadable;
}

}  // namespace kitroll
