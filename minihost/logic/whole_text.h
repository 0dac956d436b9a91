#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace minihost {

// A control's text of any length, read by `read(buffer, room)` into a NUL-filled buffer of
// `room` characters that doubles until the text leaves room to spare: a control gives at
// most room - 1 characters and cuts the rest without a word.
std::string ReadWholeText(const std::function<void(char* buffer, std::size_t room)>& read);

}  // namespace minihost
