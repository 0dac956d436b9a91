#include "output/tsv_output.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "census/census_writer.h"

namespace kitroll {

namespace {

constexpr const char* kNewline = "\r\n";

// `text` with each "\n" as Windows' text mode writes it, appended to `out`.
void AppendTextMode(std::string& out, const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '\n')
      out += kNewline;
    else
      out += text[i];
  }
}

}  // namespace

std::string RenderTsv(const CensusTable& table, const AttribTable& attribs,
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

std::string TsvPath(const std::string& path) {
  std::string shown = path;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return shown;
}

std::string RenderTsvPerFile(const std::vector<FileCensus>& files, const AttribTable& attribs,
                             const OutputOptions& options) {
  std::string out;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += kNewline;
    out += TsvPath(files[i].path);
    out += kNewline;
    out += RenderTsv(*files[i].table, attribs, options);
  }
  return out;
}

}  // namespace kitroll
