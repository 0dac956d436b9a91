#pragma once

// Censuses saved by the module or by kitroll, read back as the rows that they show.

#include <optional>
#include <string>
#include <vector>

#include "record/census_record.h"
#include "rows/census_rows.h"

namespace kitroll {

enum class SavedForm { kTsv, kCsv, kJson };

// The form that a file's name gives a saved census: ".txt" and ".tsv" TSV, ".csv" CSV (any
// case); none for any other name, a JSON census being told from a scene by its content.
std::optional<SavedForm> SavedFormOfName(const std::string& path);

// Whether a JSON document is a census of kitroll rather than a scene file: its first member
// is one that a census has.
bool IsJsonCensus(const std::string& bytes);

// Reads the saved census `bytes` into `table`, each row with one count: for a census of
// each file on its own, the rows of all files as its combined table has them (TSV has none
// and gets them as RenderPerFile makes it). TSV has no header: its texts' columns are named
// after `tsvNames` as far as these go, the others "Text 1", "Text 2", ...; its names and
// texts are UTF-8 where the whole census is (kitroll's TSV), else the host's 8-bit text (the
// module's export), made UTF-8 as CSV and JSON hold them; a single space is a missing text.
// CSV's text fields lose the "'" that guards a text that starts like a spreadsheet formula. A
// UTF-8 byte-order mark before a TSV or CSV census is no part of it. With `settings`, a JSON
// census of this version gives the settings that its record holds, the others none. A CSV
// head that says a size's unit ("length (mm, to 0.5)") gives the column its name and
// `table.units` what it said; older heads without are taken too. A row's total (CSV's
// "Total" after the count, JSON's "total"; older censuses have none) is checked against its
// counts, never taken for a text. False with `error` naming `name`, where and what is wrong:
// a count that does not fit 63 bits, or counts of one row whose sum does not, a CSV count of
// all files that is not the sum of theirs, a total that the counts do not give, a JSON
// census of another version, any fault of its form.
bool ReadSavedCensus(const std::string& bytes, SavedForm form, const std::string& name,
                     const std::vector<std::string>& tsvNames, OutputTable& table,
                     std::string& error, std::optional<CensusSettings>* settings = nullptr);

}  // namespace kitroll
