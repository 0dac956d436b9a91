#include "attrib/attrib_store.h"

#include <cstring>

namespace {

std::uint32_t SubId(std::int32_t id) {
  return static_cast<std::uint32_t>(id);
}

}  // namespace

std::optional<std::string_view> ViewAttribText(INode* node, std::int32_t id) {
  if (node == nullptr) return std::nullopt;
  AppDataChunk* chunk = node->GetAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, SubId(id));
  if (chunk == nullptr) return std::nullopt;
  if (chunk->data == nullptr || chunk->length == 0) return std::string_view();
  // A chunk loaded from a scene file need not hold a NUL within its length.
  const char* text = static_cast<const char*>(chunk->data);
  const void* nul = std::memchr(text, '\0', chunk->length);
  std::size_t size = nul != nullptr ? static_cast<const char*>(nul) - text : chunk->length;
  return std::string_view(text, size);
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
