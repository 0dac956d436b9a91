#pragma once

// The census in the forms a user takes it out of the host in: TSV byte for byte as
// Kitroll.dlu saves it, CSV and JSON in UTF-8, a page with a picture of each row in HTML,
// one census or one per input file.

#include <cstddef>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_collector.h"
#include "census/census_table.h"
#include "output/census_record.h"
#include "output/refusal.h"
#include "output/size_units.h"

namespace kitroll {

enum class Format { kTsv, kCsv, kJson, kHtml };

class ShapeIndex;
struct RowObjects;
struct SortKey;

// What a page tells beyond the census: the facts of its title, and where its pictures come
// from.
struct PageFacts {
  std::vector<std::string> inputs;  // as the user named them
  std::string date;
  std::string units;
  const ShapeIndex* shapes = nullptr;  // none: no row has geometry
};

struct OutputOptions {
  Format format = Format::kTsv;
  bool ignoreAttributes = false;
  bool showSubgroups = true;
  const PageFacts* page = nullptr;  // for Format::kHtml
  // CSV text fields as they are, without the "'" that keeps a spreadsheet from running
  // those that start like a formula.
  bool rawCsv = false;
  // Format::kCsv only: a UTF-8 byte-order mark first, without which Excel reads the bytes
  // as its 8-bit code page.
  bool byteOrderMark = false;
  // For Format::kJson: the inputs that could not be counted; none when null.
  const std::vector<Refusal>* refused = nullptr;
  // What the sizes are in and what they were rounded to: for Format::kJson, and for the
  // column heads of CSV and the page; not said when null.
  const SizeUnits* units = nullptr;
  // The order of a flat census's combined rows (each file's census comes sorted); none
  // when null.
  const std::vector<SortKey>* sort = nullptr;
};

// One input's census, under the path the user gave for it.
struct FileCensus {
  std::string path;
  const CensusTable* table = nullptr;
  const std::vector<RowObjects>* objects = nullptr;  // each entry's objects; none: unknown
};

// The census in `options.format`. TSV is the bytes that Kitroll.dlu saves on Windows for
// the same census and options (lines end in CR LF). JSON lists the refused inputs too (the
// other formats have no place for them) and carries `record`, when given. Given each
// entry's `objects`, JSON and the page mark the rows whose first object's texts do not
// tell all (RowNote).
std::string RenderCensus(const CensusTable& table, const AttribTable& attribs,
                         const OutputOptions& options, const CensusRecord* record = nullptr,
                         const std::vector<RowObjects>* objects = nullptr);

// Each input's census under its path, in input order; CSV and JSON add one table with a
// count column per file and the total; JSON lists the refused inputs and carries `record`.
std::string RenderPerFile(const std::vector<FileCensus>& files, const AttribTable& attribs,
                          const OutputOptions& options, const CensusRecord* record = nullptr);

// `path` as the per-file TSV shows it on its line, or any text as a TSV field: control
// characters as '?', as names have them, so that no path or text can break the lines or
// the fields.
std::string TsvPath(const std::string& path);

// The totals of every object: one depth-0 entry per base name over the selection (per base
// name and what `split` keeps apart, when given), the members of every group instance
// counted when `explodeGroups` is on, in the order the census first meets each; each entry's
// node is the first object counted in it. `objects`, when given, gets each entry's objects.
CensusTable FlatCensus(INode* const* selection, std::size_t count, bool explodeGroups,
                       const CensusSplit* split = nullptr,
                       std::vector<RowObjects>* objects = nullptr);

}  // namespace kitroll
