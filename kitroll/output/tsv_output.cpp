#include "output/tsv_output.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "attrib/attrib_store.h"
#include "census/census_writer.h"
#include "rows/census_rows.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

constexpr const char* kCrLf = "\r\n";

// `text` with each "\n" as Windows' text mode writes it, appended to `out`.
void AppendTextMode(std::string& out, const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '\n')
      out += kCrLf;
    else
      out += text[i];
  }
}

// A name or text of the host's as a field of the UTF-8 TSV. Most are printable ASCII, the
// same in either, and go as they are.
void AppendField(std::string& out, std::string_view hostText) {
  for (const char c : hostText) {
    if (c < 0x20 || c > 0x7E) {
      out += TsvPath(scene::HostTextToUtf8(hostText));
      return;
    }
  }
  out += hostText;
}

}  // namespace

std::string RenderExport(const CensusTable& table, const AttribTable& attribs,
                         const OutputOptions& options) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) throw std::runtime_error("no memory for the census");
  bool written =
      WriteCensus(memory, table, attribs, options.ignoreAttributes, options.showSubgroups);
  // The buffer and its size are only settled once the stream is closed.
  bool closed = std::fclose(memory) == 0;
  std::string out;
  if (written && closed) {
    out.reserve(size + size / 8);
    AppendTextMode(out, buffer, size);
  }
  std::free(buffer);
  if (!written || !closed) throw std::runtime_error("no memory for the census");
  return out;
}

std::string RenderTsv(const CensusTable& table, const AttribTable& attribs,
                      const OutputOptions& options) {
  const std::size_t columns = options.ignoreAttributes ? 0 : attribs.size();
  std::string out;
  for (const CensusEntry& entry : table) {
    if (!options.showSubgroups && entry.depth != 0) continue;
    // The same lines as WriteCensus writes.
    out.append(entry.depth > 0 ? 2 * static_cast<std::size_t>(entry.depth) : 0, ' ');
    AppendField(out, entry.name);
    out += '\t';
    out += std::to_string(entry.count);
    for (std::size_t a = 0; a < columns; ++a) {
      out += '\t';
      AppendField(out, ViewAttribText(entry.node, attribs[a].id).value_or(" "));
    }
    out += '\n';
  }
  return out;
}

std::string ExportAsTsv(const std::string& exported) {
  std::string out;
  out.reserve(exported.size() + exported.size() / 8);
  std::size_t start = 0;
  while (start < exported.size()) {
    std::size_t end = exported.find(kCrLf, start);
    if (end == std::string::npos) end = exported.size();
    const std::string_view line(exported.data() + start, end - start);
    for (std::size_t field = 0; field <= line.size();) {
      const std::size_t tab = std::min(line.find('\t', field), line.size());
      if (field > 0) out += '\t';
      AppendField(out, line.substr(field, tab - field));
      field = tab + 1;
    }
    out += '\n';
    start = end + 2;
  }
  return out;
}

std::string TsvPath(const std::string& path) {
  std::string shown = path;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return shown;
}

void AppendFileCensus(std::string& out, const std::string& path, const std::string& census,
                      bool exported) {
  const char* newline = exported ? kCrLf : "\n";
  if (!out.empty()) out += newline;
  out += exported ? TsvPath(path) : ValidUtf8(TsvPath(path));
  out += newline;
  out += census;
}

std::string RenderTsvPerFile(const std::vector<FileCensus>& files, const AttribTable& attribs,
                             const OutputOptions& options) {
  const bool exported = options.format == Format::kExport;
  std::string out;
  for (const FileCensus& file : files)
    AppendFileCensus(out, file.path,
                     exported ? RenderExport(*file.table, attribs, options)
                              : RenderTsv(*file.table, attribs, options),
                     exported);
  return out;
}

}  // namespace kitroll
