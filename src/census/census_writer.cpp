#include "census/census_writer.h"

#include <charconv>
#include <string>
#include <string_view>

#include "attrib/attrib_store.h"

namespace {

// Lines are gathered and handed to stdio in blocks of about this size.
constexpr std::size_t kBlockBytes = 64 * 1024;

class BlockWriter {
 public:
  explicit BlockWriter(std::FILE* file) : file_(file) { buffer_.reserve(2 * kBlockBytes); }

  void Put(std::string_view text) { buffer_.append(text); }
  void Put(char c) { buffer_.push_back(c); }
  void Spaces(std::size_t n) { buffer_.append(n, ' '); }
  void Number(std::int32_t value) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
  }
  // Passes full blocks on; false once a write has failed.
  bool EndLine() {
    buffer_.push_back('\n');
    return buffer_.size() < kBlockBytes || Flush();
  }
  bool Flush() {
    ok_ = ok_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
    return ok_;
  }

 private:
  std::FILE* file_;
  std::string buffer_;
  bool ok_ = true;
};

}  // namespace

bool WriteCensus(std::FILE* file, const CensusTable& table, const AttribTable& attribs,
                 bool ignoreAttributes, bool showSubgroups) {
  BlockWriter out(file);
  for (const CensusEntry& entry : table) {
    if (!showSubgroups && entry.depth != 0) continue;
    // The same text as IndentedName, without building it.
    if (entry.depth > 0) out.Spaces(2 * static_cast<std::size_t>(entry.depth));
    out.Put(entry.name);
    out.Put('\t');
    out.Number(entry.count);
    if (!ignoreAttributes) {
      for (const AttribDef& def : attribs) {
        out.Put('\t');
        out.Put(ViewAttribText(entry.node, def.id).value_or(" "));
      }
    }
    if (!out.EndLine()) return false;
  }
  return out.Flush() && std::fflush(file) == 0;
}
