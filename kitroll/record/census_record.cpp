/*
 * Writes what a census counted as JSON text, and compares the settings of two censuses. RecordText
 * builds the text by hand, piece by piece, to keep its fixed layout: options, then attributes,
 * then each input's nodes, which AppendNodes walks and AppendNode writes one to a line. The texts
 * of a node follow the order of the attributes list, so both have to come from the same settings.
 * RoundingOf and SettingsDifference work on the settings alone, apart from the writing.
 */
#include "record/census_record.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "attrib/attrib_store.h"
#include "rows/object_walk.h"
#include "record/record_format.h"
#include "scene/byte_text.h"

namespace kitroll {

namespace {

// The bytes as a JSON string, each as the character of its value.
std::string Quoted(std::string_view bytes) {
  // The JSON library's dump throws on invalid UTF-8 by default, so raw 8-bit bytes cannot go in
  // directly. The byte 0xE9, for one, goes in as the character U+00E9.
  return nlohmann::json(scene::BytesToUtf8(std::string(bytes))).dump();
}

void AppendNode(std::string& out, INode* node, int level, const AttribTable& attribs) {
  out += "{\"name\": " + Quoted(node->GetName());
  if (level > 0) out += ", \"level\": " + std::to_string(level);
  if (node->IsGroupHead()) out += ", \"group\": true";
  std::string texts;
  bool any = false;
  for (const AttribDef& def : attribs) {
    const std::optional<std::string_view> text = ViewAttribText(node, def.id);
    // An empty text counts as one that is there; only a missing one is null. With three attributes
    // of which the node has just the second, the list is null, the text, null; with none of them,
    // the member is left out.
    any = any || text.has_value();
    texts += (texts.empty() ? "" : ", ") + (text ? Quoted(*text) : std::string("null"));
  }
  if (any) out += ", \"texts\": [" + texts + "]";
  out += '}';
}

// The selection as the collector reads it, in depth-first order: each node that it may count
// at top level, with the members of each group head after it one level down, through nested
// groups. A flat list, so that deep nesting costs neither indentation nor stack.
void AppendNodes(std::string& out, const std::vector<INode*>& selection,
                 const AttribTable& attribs) {
  const std::string indent(10, ' ');
  bool first = true;
  ForEachObject(selection.data(), selection.size(), true, [&](INode* node, int level) {
    out += (first ? "\n" : ",\n") + indent;
    first = false;
    AppendNode(out, node, level, attribs);
  });
  // The caller has written the opening bracket. With no nodes the list closes on the same line,
  // otherwise on a line of its own.
  out += first ? "]" : "\n        ]";
}

std::string Attributes(const AttribTable& attribs) {
  if (attribs.empty()) return "none";
  std::string list;
  for (const AttribDef& def : attribs)
    list += (list.empty() ? "" : ", ") + std::to_string(def.id) + " " + def.name;
  return list;
}

}  // namespace

std::string RecordText(const CensusRecord& record) {
  std::string out = "{\n    \"options\": {";
  // Each item writes the separator before itself, so that no comma follows the last one. The lists
  // further down set it back to a bare line break before their first item.
  const char* separator = "\n";
  for (const RecordOption& option : kRecordOptions) {
    out += separator + std::string("      \"") + option.name +
           "\": " + (record.settings.*option.member ? "true" : "false");
    separator = ",\n";
  }
  // The members from here on may begin with a comma because kRecordOptions is not empty, so at
  // least one option stands before them.
  out += std::string(",\n      \"") + kNameByOption + "\": " +
         (record.settings.nameBy.empty() ? std::string("null") : Quoted(record.settings.nameBy));
  out += std::string(",\n      \"") + kSortOption + "\": " +
         (record.settings.sort.empty() ? std::string("null") : Quoted(record.settings.sort));
  out += std::string(",\n      \"") + kUnitsOption +
         "\": " + Quoted(modelimport::LengthUnitName(record.settings.units)) + ",\n      \"" +
         kFileUnitsOption + "\": " + Quoted(modelimport::LengthUnitName(record.settings.fileUnits));
  out += std::string(",\n      \"") + kRoundOption + "\": " +
         (record.settings.round.empty() ? std::string("null") : Quoted(record.settings.round));
  out += "\n    },\n    \"attributes\": [";
  separator = "\n";
  for (const AttribDef& def : record.settings.attribs) {
    out += separator + std::string("      {\"id\": ") + std::to_string(def.id) +
           ", \"name\": " + Quoted(def.name) + "}";
    separator = ",\n";
  }
  out += record.settings.attribs.empty() ? "],\n    \"inputs\": [" : "\n    ],\n    \"inputs\": [";
  separator = "\n";
  for (const CountedInput& input : record.inputs) {
    out += separator + std::string("      {\n        \"path\": ") + Quoted(input.path) +
           (input.unitAssumed ? ",\n        \"unitAssumed\": true" : "") +
           ",\n        \"nodes\": [";
    AppendNodes(out, input.selection, record.settings.attribs);
    out += "\n      }";
    separator = ",\n";
  }
  out += record.inputs.empty() ? "]\n  }" : "\n    ]\n  }";
  return out;
}

modelimport::SizeRounding RoundingOf(const CensusSettings& settings) {
  modelimport::SizeRounding rounding;
  // A missing step and a faulty one both give a default SizeRounding.
  if (settings.round.empty() || !modelimport::StepFault(settings.round, rounding).empty())
    return {};
  if (!settings.fractions) return rounding;
  // "1/N"; a step that is none such stays the step that the texts were rounded to.
  modelimport::SizeRounding fractions;
  // For "1/32" the value 0.03125 gives 32, and the text made from 32 has to match the recorded
  // one. For "0.3" the quotient 3.33 rounds to 3, whose text is not "0.3", so the plain step is
  // returned.
  fractions.fractions = static_cast<unsigned>(std::lround(1 / rounding.value));
  if (fractions.Said() != settings.round ||
      !modelimport::FractionsFault(fractions.fractions, settings.units).empty())
    return rounding;
  return fractions;
}

std::string SettingsDifference(const CensusSettings& second, const CensusSettings& first,
                               const std::string& firstName) {
  std::string differences;
  auto add = [&differences](const std::string& what) {
    differences += (differences.empty() ? "" : "; ") + what;
  };
  for (const RecordOption& option : kRecordOptions) {
    // Compares against the default rather than the bare value because a flag may stand for false:
    // with explodeGroups false in `second` and true in `first`, the text is "made with
    // --no-explode, FIRST without", FIRST being `firstName`.
    const bool flagged = second.*option.member != option.byDefault;
    if (flagged != (first.*option.member != option.byDefault))
      add(std::string("made ") + (flagged ? "with " : "without ") + option.flag + ", " + firstName +
          (flagged ? " without" : " with"));
  }
  if (second.nameBy != first.nameBy) {
    const auto made = [](const std::string& nameBy) {
      return nameBy.empty() ? std::string("without --name-by") : "with --name-by " + nameBy;
    };
    // Gives, for example, "made with --name-by Article, FIRST without --name-by".
    add("made " + made(second.nameBy) + ", " + firstName + " " + made(first.nameBy));
  }
  const auto unit = [&](modelimport::LengthUnit second, modelimport::LengthUnit first,
                        const char* flag) {
    if (second != first)
      add(std::string("made with ") + flag + " " +
          std::string(modelimport::LengthUnitName(second)) + ", " + firstName + " with " + flag +
          " " + std::string(modelimport::LengthUnitName(first)));
  };
  // The steps are compared as text, so two spellings of one value, such as "0.5" and "0.50", count
  // as a difference.
  if (second.round != first.round) {
    const auto rounded = [](const std::string& step) {
      return step.empty() ? std::string("sizes not rounded") : "sizes rounded to " + step;
    };
    add("made with " + rounded(second.round) + ", " + firstName + " with " + rounded(first.round));
  }
  unit(second.units, first.units, "--units");
  unit(second.fileUnits, first.fileUnits, "--file-units");
  const auto same = [](const AttribDef& a, const AttribDef& b) {
    return a.id == b.id && a.name == b.name;
  };
  // The sizes are compared first because this form of std::equal reads as many elements of the
  // second range as the first one has. Attributes are paired by position, so the same ones in
  // another order are a difference.
  if (second.attribs.size() != first.attribs.size() ||
      !std::equal(second.attribs.begin(), second.attribs.end(), first.attribs.begin(), same))
    add("attributes " + Attributes(second.attribs) + ", " + firstName + "'s " +
        Attributes(first.attribs));
  return differences;
}

}  // namespace kitroll
