#include "attrib/attrib_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

std::uint32_t SubId(std::int32_t id) {
  return static_cast<std::uint32_t>(id);
}

// The position of the first NUL among the `length` bytes, or `length`. Attribute texts
// are short: eight bytes are tested at a time, never reading past the chunk, and only a
// long text is handed to the library search.
std::size_t TextLength(const char* text, std::size_t length) {
  constexpr std::size_t kScanned = 32;
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::size_t words = std::min(length, kScanned) / 8;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t v;
    std::memcpy(&v, text + 8 * w, 8);
    // Little-endian, so the lowest flagged byte is the first NUL; bytes above it may be
    // flagged falsely.
    const std::uint64_t zeros = (v - kOnes) & ~v & (kOnes << 7);
    if (zeros != 0) return 8 * w + static_cast<std::size_t>(__builtin_ctzll(zeros)) / 8;
  }
  std::size_t i = 8 * words;
  if (length - i > 8) {
    const void* nul = std::memchr(text + i, '\0', length - i);
    return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : length;
  }
  while (i < length && text[i] != '\0') ++i;
  return i;
}

}  // namespace

std::optional<std::string_view> ViewAttribText(INode* node, std::int32_t id) {
  if (node == nullptr) return std::nullopt;
  AppDataChunk* chunk = node->GetAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, SubId(id));
  if (chunk == nullptr) return std::nullopt;
  if (chunk->data == nullptr || chunk->length == 0) return std::string_view();
  // A chunk loaded from a scene file need not hold a NUL within its length.
  const char* text = static_cast<const char*>(chunk->data);
  return std::string_view(text, TextLength(text, chunk->length));
}

std::optional<std::string> GetAttribText(INode* node, std::int32_t id) {
  std::optional<std::string_view> text = ViewAttribText(node, id);
  if (!text) return std::nullopt;
  return std::string(*text);
}

void PutAttribText(INode* node, char* text, std::uint32_t length, std::int32_t id) {
  node->RemoveAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, SubId(id));
  node->AddAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, SubId(id), length, text);
}
