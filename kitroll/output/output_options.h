#pragma once

// What every writer of a census is given: the form asked for and what it shows.

#include <string>
#include <vector>

#include "census/census_table.h"
#include "record/refusal.h"
#include "record/size_units.h"
#include "rows/census_rows.h"

namespace kitroll {

enum class Format { kTsv, kExport, kCsv, kJson, kHtml };

class ShapeIndex;
struct SortKey;

// What a page tells beyond the census: the facts of its title, and where its pictures come
// from.
struct PageFacts {
  std::vector<std::string> inputs;  // as the user named them
  std::string date;
  std::string units;
  const ShapeIndex* shapes = nullptr;  // none: no row has geometry
  std::string noShapes{};              // why there is no geometry, which the page says
  // A stock file gave the weight column, in kilograms; its prices are of whole sheets and bars.
  bool stockFile = false;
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

  RowShape Rows() const { return {ignoreAttributes, showSubgroups}; }
};

// One input's census, under the path the user gave for it.
struct FileCensus {
  std::string path;
  const CensusTable* table = nullptr;
  const std::vector<RowObjects>* objects = nullptr;  // each entry's objects; none: unknown
};

}  // namespace kitroll
