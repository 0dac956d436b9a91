#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "logic/whole_text.h"

namespace minihost {
namespace {

// Texts around the first buffer's size and far beyond it come back whole, from a reader
// that cuts them to the room it is given, as a control does.
TEST(ReadWholeText, TextsOfAnyLengthComeBackWhole) {
  for (std::size_t length : {0u, 1u, 254u, 255u, 256u, 511u, 1023u, 1048576u}) {
    const std::string text(length, 'n');
    int reads = 0;
    std::string got = ReadWholeText([&](char* buffer, std::size_t room) {
      ++reads;
      std::size_t n = std::min(text.size(), room - 1);
      std::memcpy(buffer, text.data(), n);
      buffer[n] = '\0';
    });
    EXPECT_TRUE(got == text) << length << ": " << got.size();
    EXPECT_LE(reads, 14) << length;
  }
}

// A reader that leaves the buffer unterminated cannot run past it.
TEST(ReadWholeText, UnterminatedBufferIsCutAtItsEnd) {
  std::string got = ReadWholeText([](char* buffer, std::size_t room) {
    if (room < 1024) std::memset(buffer, 'x', room);
  });
  EXPECT_EQ(got, "");
}

}  // namespace
}  // namespace minihost
