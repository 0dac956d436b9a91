#pragma once

#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_table.h"
#include "output/output_options.h"

namespace kitroll {

// The bytes WriteCensus leaves in a file opened in text mode on Windows: every "\n" it
// writes, also one inside an attribute text, as CR LF.
std::string RenderTsv(const CensusTable& table, const AttribTable& attribs,
                      const OutputOptions& options);

// For each file its path on a line of its own, then its census as RenderTsv gives it; an
// empty line between files.
std::string RenderTsvPerFile(const std::vector<FileCensus>& files, const AttribTable& attribs,
                             const OutputOptions& options);

// `path` as the per-file TSV shows it on its line, or any text as a TSV field: control
// characters as '?', as names have them, so that no path or text can break the lines or
// the fields.
std::string TsvPath(const std::string& path);

}  // namespace kitroll
