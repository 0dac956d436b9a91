#include "attrib/attrib_store.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t SubId(std::int32_t id) {
  return static_cast<std::uint32_t>(id);
}

// The position of the first NUL among the `length` bytes, or `length`. Attribute texts
// are short, and for a few bytes a plain scan beats setting up a library search.
std::size_t TextLength(const char* text, std::size_t length) {
  constexpr std::size_t kScanned = 32;
  const std::size_t scanned = std::min(length, kScanned);
  for (std::size_t i = 0; i < scanned; ++i)
    if (text[i] == '\0') return i;
  if (scanned == length) return length;
  const void* nul = std::memchr(text + scanned, '\0', length - scanned);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : length;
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
