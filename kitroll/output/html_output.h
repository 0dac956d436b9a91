#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_options.h"
#include "rows/census_rows.h"

namespace kitroll {

// The most pictures that one page draws; a row whose object a picture of the page already
// shows shows it again without drawing it anew.
constexpr std::size_t kPagePictures = 200;

// One census as one self-contained HTML page (no script, nothing from outside): a title
// with the inputs, the date and the units, then a table of the rows that RenderCsv writes,
// each with a picture of its first object or a word on why it has none; the columns headed
// as CSV heads them (ColumnHead).
std::string RenderHtml(const OutputTable& table, const PageFacts& page,
                       const SizeUnits* units = nullptr);

// Each file's census under its path, then the combined table under "All files", with a
// count column per file, "Count" and "Total", as RenderCsvPerFile's parts.
std::string RenderHtmlPerFile(const std::vector<std::string>& paths,
                              const std::vector<OutputTable>& tables, const OutputTable& combined,
                              const PageFacts& page, const SizeUnits* units = nullptr);

// The start of a self-contained page up to its body: nothing from outside may load and no
// script may run; `title` is HTML already.
std::string PageHead(const std::string& title, const char* style);

// The text as HTML text or attribute value: & < > " ' as references, and CR as one too, as
// the parser would turn a CR itself into LF.
std::string EscapeHtml(std::string_view text);

}  // namespace kitroll
