#include "whole_text.h"

#include <cstring>

namespace minihost {

std::string ReadWholeText(const std::function<void(char* buffer, std::size_t room)>& read) {
  for (std::size_t room = 256;; room *= 2) {
    std::string text(room, '\0');
    read(text.data(), room);
    text[room - 1] = '\0';
    std::size_t length = std::strlen(text.c_str());
    // A text that fills the buffer may have been cut to fit it.
    if (length + 1 < room) {
      text.resize(length);
      return text;
    }
  }
}

}  // namespace minihost
