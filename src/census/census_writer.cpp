#include "census/census_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "attrib/attrib_store.h"

namespace {

// Lines are gathered and handed to stdio in blocks of this size: each block is one
// system write, and each write costs the file system far more than the bytes it carries.
constexpr std::size_t kBlockBytes = 1024 * 1024;
// How many rows ahead a node starts loading: the rows of a large census visit nodes spread
// over the scene's memory, and each would otherwise wait for its node.
constexpr std::size_t kNodesAhead = 16;
// Room for a count in decimal, sign included.
constexpr std::size_t kCountChars = 11;

// Copies `n` bytes; names and texts are mostly short, and for them a few overlapping
// moves cost less than a library call.
void CopyBytes(char* to, const char* from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Gathers whole lines in a block and passes full blocks on; a line longer than a block
// goes out in pieces.
class BlockWriter {
 public:
  explicit BlockWriter(std::FILE* file) : file_(file), block_(new char[kBlockBytes]) {}

  // Makes room for `size` bytes in the block; false when they cannot fit even in an empty
  // one, and the caller must go piece by piece.
  bool Room(std::size_t size) {
    if (size > kBlockBytes - used_) Flush();
    return size <= kBlockBytes - used_;
  }
  // Unchecked appends, after Room.
  void Append(std::string_view text) {
    CopyBytes(block_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Append(char c) { block_[used_++] = c; }
  void AppendSpaces(std::size_t n) {
    std::memset(block_.get() + used_, ' ', n);
    used_ += n;
  }
  void AppendNumber(std::int32_t value) {
    char* at = block_.get() + used_;
    used_ += static_cast<std::size_t>(std::to_chars(at, at + kCountChars, value).ptr - at);
  }
  // Checked append of any length.
  void Put(std::string_view text) {
    while (!text.empty()) {
      if (used_ == kBlockBytes) Flush();
      std::size_t n = std::min(text.size(), kBlockBytes - used_);
      Append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }

  bool ok() const { return ok_; }
  // False once a write has failed.
  bool Flush() {
    ok_ = ok_ && std::fwrite(block_.get(), 1, used_, file_) == used_;
    used_ = 0;
    return ok_;
  }

 private:
  std::FILE* file_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace

bool WriteCensus(std::FILE* file, const CensusTable& table, const AttribTable& attribs,
                 bool ignoreAttributes, bool showSubgroups) {
  BlockWriter out(file);
  std::size_t columns = ignoreAttributes ? 0 : attribs.size();
  std::vector<std::string_view> texts(columns);
  // Only the attribute texts need the nodes, and a node loaded for nothing costs as much as
  // a row.
  const bool readsNodes = columns > 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const CensusEntry& entry = table[i];
    if (readsNodes && i + kNodesAhead < table.size())
      __builtin_prefetch(table[i + kNodesAhead].node);
    if (!showSubgroups && entry.depth != 0) continue;
    std::size_t indent = entry.depth > 0 ? 2 * static_cast<std::size_t>(entry.depth) : 0;
    std::size_t size = indent + entry.name.size() + 1 + kCountChars + columns + 1;
    for (std::size_t a = 0; a < columns; ++a) {
      texts[a] = ViewAttribText(entry.node, attribs[a].id).value_or(" ");
      size += texts[a].size();
    }
    // The same text as IndentedName, then the fields.
    if (out.Room(size)) {
      out.AppendSpaces(indent);
      out.Append(entry.name);
      out.Append('\t');
      out.AppendNumber(entry.count);
      for (std::string_view text : texts) {
        out.Append('\t');
        out.Append(text);
      }
      out.Append('\n');
    } else {
      out.Put(std::string(indent, ' ') + entry.name + '\t' + std::to_string(entry.count));
      for (std::string_view text : texts) {
        out.Put("\t");
        out.Put(text);
      }
      out.Put("\n");
    }
    if (!out.ok()) return false;
  }
  return out.Flush() && std::fflush(file) == 0 && !std::ferror(file);
}
