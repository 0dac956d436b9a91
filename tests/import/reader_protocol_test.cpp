// The reader process's messages and the words for its ends, without a process.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "import/reader_end.h"
#include "import/reader_protocol.h"

using minihost::FrameState;
using minihost::ReadReply;
using minihost::ReadStatus;

namespace {

TEST(ReaderProtocol, MessagesCarryAnyBytes) {
  const std::string path = std::string("/tmp/odd \xf6 :,9\n", 13) + std::string(1, '\0') + "x";
  minihost::ReadRequest request{path, {}};
  request.options.groups = false;
  minihost::ReadRequest back;
  ASSERT_TRUE(minihost::DecodeRequest(minihost::EncodeRequest(request), back));
  EXPECT_EQ(back.path, path);
  EXPECT_FALSE(back.options.groups);

  const ReadReply replies[] = {
      {ReadStatus::kImported, "{\"nodes\":[{\"name\":\"B\\u00f6x\"}]}", {"a,1:", "", "w"}},
      {ReadStatus::kRefused, "m.obj: cannot be imported: 3:x,", {}},
      {ReadStatus::kOutOfMemory, "", {}},
  };
  for (const ReadReply& reply : replies) {
    ReadReply decoded;
    ASSERT_TRUE(minihost::DecodeReply(minihost::EncodeReply(reply), decoded));
    EXPECT_EQ(decoded.status, reply.status);
    EXPECT_EQ(decoded.text, reply.text);
    EXPECT_EQ(decoded.warnings, reply.warnings);
  }
  ReadReply decoded;
  for (const char* broken : {"", "3:abc,", "7:unknown,0:,", "8:imported,", "8:imported,0:,1:"})
    EXPECT_FALSE(minihost::DecodeReply(broken, decoded)) << broken;
  for (const char* broken : {"1:a,", "1:a,5:maybe,", "1:a,6:groups,0:,"})
    EXPECT_FALSE(minihost::DecodeRequest(broken, back)) << broken;
}

TEST(ReaderProtocol, FramesArriveInPieces) {
  const std::string stream = minihost::Frame("first") + minihost::Frame("") + "9:secon";
  std::string buffer, payload;
  std::vector<std::string> taken;
  // Byte by byte, as a slow pipe may hand them over.
  for (char c : stream) {
    buffer += c;
    while (minihost::TakeFrame(buffer, payload) == FrameState::kComplete) taken.push_back(payload);
  }
  EXPECT_EQ(taken, (std::vector<std::string>{"first", ""}));
  EXPECT_EQ(buffer, "9:secon");
  EXPECT_EQ(minihost::TakeFrame(buffer, payload), FrameState::kIncomplete);

  for (const char* broken : {"x", ":", "5x", "2:ab;", "-1:", "1234567890123:"}) {
    std::string b = broken;
    EXPECT_EQ(minihost::TakeFrame(b, payload), FrameState::kBroken) << broken;
  }
}

TEST(ReaderEnd, EachEndHasItsWords) {
  const minihost::ImportLimits limits{60, 2048};
  const struct {
    minihost::ReaderEnd end;
    const char* reason;
  } cases[] = {
      {{true, SIGKILL, 0, ""}, "the reader did not finish within 60 s"},
      {{false, SIGSEGV, 0, ""}, "the reader crashed (segmentation fault)"},
      {{false, SIGBUS, 0, ""}, "the reader crashed (bus error)"},
      {{false, SIGFPE, 0, ""}, "the reader crashed (floating point exception)"},
      {{false, SIGABRT, 0, "ai_assert failure in LWOLoader.cpp"}, "the reader aborted"},
      {{false, SIGKILL, 0, ""}, "the reader was killed"},
      // How the sanitizer build ends a reader.
      {{false, 0, 1, "==7==ERROR: AddressSanitizer: hard rss limit exhausted (2049Mb vs 2048Mb)"},
       "the reader ran out of memory (limit 2048 MB)"},
      {{false, 0, 1, "==7==ERROR: AddressSanitizer: allocator is out of memory trying to"},
       "the reader ran out of memory (limit 2048 MB)"},
      {{false, 0, 1,
        "==7==ERROR: AddressSanitizer: requested allocation size 0x1 (...)\n"
        "SUMMARY: AddressSanitizer: allocation-size-too-big"},
       "the reader ran out of memory (limit 2048 MB)"},
      {{false, 0, 1, "==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6"},
       "the reader crashed (heap-buffer-overflow)"},
      {{false, 0, 6, ""}, "the reader stopped without an answer (exit code 6)"},
  };
  for (const auto& c : cases) EXPECT_EQ(minihost::ReaderEndReason(c.end, limits), c.reason);
}

}  // namespace
