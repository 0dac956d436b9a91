/*
 * Finds where a census row hides something, since it shows the texts of its first object only, and
 * puts that into words. NotedRows runs NoteOf on each shown entry and keeps the rows with
 * something to tell; NoteLines then picks them out again, once for varying texts and once for
 * merged groups, and words them through VariesText and MergesText. The table and the objects run
 * in parallel: the entry at i owns the objects at i.
 */
#include "rows/row_notes.h"

#include <optional>
#include <set>
#include <string_view>

#include "attrib/attrib_store.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

// The rows that a line names; the others are counted.
constexpr std::size_t kNamedRows = 3;

using Texts = std::vector<std::optional<std::string_view>>;

// The texts are views, so the nodes' attributes must stay unchanged while they are compared; a
// missing text is nullopt and differs from an empty one.
Texts TextsOf(INode* node, const AttribTable& shown) {
  Texts texts;
  for (const AttribDef& def : shown) texts.push_back(ViewAttribText(node, def.id));
  return texts;
}

std::string Plural(std::int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "A; B; C; and 4 more rows" of each row of `table` that `noted` picks, as `say` says it,
// then `one` after a lone row or `many` after several; empty where it picks none.
template <class Noted, class Say>
std::string Named(const OutputTable& table, Noted noted, Say say, const std::string& one,
                  const std::string& many) {
  std::string line;
  std::int64_t rows = 0;
  for (const OutputRow& row : table.rows) {
    if (!noted(row)) continue;
    // With five noted rows, three are named and the line goes on with "; and 2 more rows".
    if (rows++ < static_cast<std::int64_t>(kNamedRows))
      line += (line.empty() ? "" : "; ") + say(row);
  }
  if (rows > static_cast<std::int64_t>(kNamedRows))
    line +=
        "; and " + Plural(rows - static_cast<std::int64_t>(kNamedRows), "more row", "more rows");
  return rows == 0 ? std::string() : line + (rows == 1 ? one : many);
}

}  // namespace

RowNote NoteOf(INode* first, const RowObjects& held, const AttribTable& shown, bool withGroups) {
  RowNote note;
  for (const MergedGroup& group : held.groups) {
    if (!withGroups) break;
    // Only the first group's input is kept, since MergesText names that one and counts the others.
    if (note.groups++ == 0) note.firstGroupInput = *group.input;
    note.uncounted += group.uncounted;
  }
  // One object cannot differ from itself, and without columns no text can differ.
  if (shown.empty() || held.objects.size() < 2) return note;
  // The yardstick is the first object, which is among held.objects too and passes as equal.
  const Texts texts = TextsOf(first, shown);
  std::vector<bool> varying(shown.size(), false);
  std::set<Texts> variants;
  for (INode* object : held.objects) {
    const Texts own = TextsOf(object, shown);
    if (own == texts) continue;
    ++note.unlike;
    for (std::size_t c = 0; c < own.size(); ++c) varying[c] = varying[c] || own[c] != texts[c];
    variants.insert(own);
  }
  if (note.unlike == 0) return note;
  for (std::size_t c = 0; c < varying.size(); ++c)
    if (varying[c]) note.varying.push_back(c);
  // The set holds only texts unlike the first's, hence the 1 for the first's own: objects with
  // texts A, B, C, B give unlike 3 and variants 3.
  note.variants = static_cast<std::int64_t>(variants.size()) + 1;
  return note;
}

OutputTable NotedRows(const CensusTable& table, const std::vector<RowObjects>& objects,
                      const AttribTable& attribs, const RowShape& options) {
  OutputTable out;
  const AttribTable none;
  const AttribTable& shown = options.ignoreAttributes ? none : attribs;
  for (const AttribDef& def : shown) out.columns.push_back(scene::HostTextToUtf8(def.name));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const CensusEntry& entry = table[i];
    // With subgroups hidden, entries below top level are passed over, yet i still counts them, so
    // objects[i] stays with its entry.
    if (!options.showSubgroups && entry.depth != 0) continue;
    RowNote note = NoteOf(entry.node, objects[i], shown, options.showSubgroups);
    if (note.varying.empty() && note.groups == 0) continue;
    OutputRow row;
    row.name = scene::HostTextToUtf8(entry.name);
    row.node = entry.node;
    row.counts = {entry.count};
    row.note = std::move(note);
    out.rows.push_back(std::move(row));
  }
  return out;
}

std::string VariesText(const OutputRow& row, const std::vector<std::string>& columns) {
  std::string names;
  for (std::size_t c : row.note.varying) names += (names.empty() ? "" : ", ") + columns[c];
  return Plural(row.Count(), "object", "objects") + " in " + std::to_string(row.note.variants) +
         " variants of " + names;
}

std::string MergesText(const OutputRow& row) {
  const RowNote& note = row.note;
  // Three merged groups read "(v2.gltf and 2 more)". The count of groups must be at least 1 here,
  // which NoteLines sees to.
  const std::string more =
      note.groups == 1 ? "" : " and " + std::to_string(note.groups - 1) + " more";
  const std::string its = note.groups == 1 ? "its" : "their";
  return row.name + " (" + note.firstGroupInput + more + "): merged into the first " + row.name +
         "'s row, " + its + " members not counted: " +
         (note.uncounted > 0
              ? Plural(note.uncounted, "of them is", "of them are") + " like none of the first's"
              : "they lack some of the first's");
}

std::vector<std::string> NoteLines(const OutputTable& table) {
  std::vector<std::string> lines;
  const std::string varies = Named(
      table, [](const OutputRow& row) { return !row.note.varying.empty(); },
      [&table](const OutputRow& row) { return row.name + ": " + VariesText(row, table.columns); },
      ", the row shows the first's texts; --split lists each",
      "; each row shows its first object's texts; --split lists each");
  if (!varies.empty()) lines.push_back(varies);
  const std::string merges = Named(
      table, [](const OutputRow& row) { return row.note.groups > 0; }, MergesText,
      "; --flat counts every object", "; --flat counts every object");
  if (!merges.empty()) lines.push_back(merges);
  return lines;
}

}  // namespace kitroll
