#pragma once

#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_table.h"
#include "output/output_options.h"

namespace kitroll {

// The bytes WriteCensus leaves in a file opened in text mode on Windows: every "\n" it
// writes, also one inside an attribute text, as CR LF; names and texts the host's 8-bit
// text.
std::string RenderExport(const CensusTable& table, const AttribTable& attribs,
                         const OutputOptions& options);

// The same lines and fields as RenderExport, as UTF-8 text for terminals and scripts: names
// and texts made UTF-8 (scene::HostTextToUtf8), their control characters as '?'
// (TsvPath), so that a text can break neither a line nor a field; lines end in LF.
std::string RenderTsv(const CensusTable& table, const AttribTable& attribs,
                      const OutputOptions& options);

// The module's export bytes of a census as RenderTsv gives the same census, for a census
// whose names and texts hold no control characters (which the export writes as they are).
std::string ExportAsTsv(const std::string& exported);

// Appends one file's census to a census of each file on its own: the file's path on a line
// of its own, then `census`; an empty line before each file but the first. `exported`: as
// the module's bytes (CR LF, the path's bytes), else as RenderTsv (LF, the path in UTF-8).
void AppendFileCensus(std::string& out, const std::string& path, const std::string& census,
                      bool exported);

// Each file's census, RenderExport's or RenderTsv's as `options.format` asks, one after the
// other as AppendFileCensus lays them out.
std::string RenderTsvPerFile(const std::vector<FileCensus>& files, const AttribTable& attribs,
                             const OutputOptions& options);

// `path` as the per-file TSV shows it on its line, or any text as a TSV field: control
// characters as '?', as names have them, so that no path or text can break the lines or
// the fields.
std::string TsvPath(const std::string& path);

}  // namespace kitroll
