#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/scene.h"

// The attribute editor's class id; with the utility super class and the attribute's id as
// sub id it keys an attribute text chunk.
constexpr Class_ID ATTRIB_EDIT_CLASS_ID(0x20241fe9, 0x18884810);

// The node's text for attribute `id`, or none for a null node or a missing chunk. The
// text ends at the chunk's NUL, or at its length when the chunk holds none.
std::optional<std::string> GetAttribText(INode* node, std::int32_t id);

// As GetAttribText, without a copy; the view lives as long as the chunk.
std::optional<std::string_view> ViewAttribText(INode* node, std::int32_t id);

// Replaces the node's text for `id` with `text`, `length` bytes from HostMalloc whose last
// is NUL. The chunk takes the buffer.
void PutAttribText(INode* node, char* text, std::uint32_t length, std::int32_t id);
