// Reading a whole file: what is read, and the one line that says why a path is refused.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/read_file.h"

namespace fs = std::filesystem;

namespace {

class ReadingAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::path(testing::TempDir()) /
        ("read_file_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

TEST_F(ReadingAFile, ReadsUpToItsLimitAndNamesWhatItRefuses) {
  constexpr std::size_t kMegabyte = 1 << 20;
  const std::string megabyte(kMegabyte, 'm');
  const std::string binary(
      "a\r\n\0\x1a"
      "b",
      6);
  const std::string folder = (dir_ / "folder").string();
  fs::create_directories(folder);
  const struct {
    const char* what;
    std::string path;
    std::size_t limit;
    std::string bytes;  // what is read, where it is
    std::string error;  // after "PATH: ", where it is refused
  } cases[] = {
      {"empty", Write("empty", ""), std::numeric_limits<std::size_t>::max(), "", ""},
      {"bytes as they are", Write("binary", binary), 6, binary, ""},
      {"a megabyte at a megabyte's limit", Write("mb", megabyte), kMegabyte, megabyte, ""},
      {"a byte over a megabyte", Write("mb1", megabyte + "x"), kMegabyte, "",
       "larger than 1 MB, too large to read"},
      {"a byte over a limit in bytes", Write("eleven", "01234567890"), 10, "",
       "larger than 10 bytes, too large to read"},
      {"missing", (dir_ / "none").string(), 10, "", "does not exist"},
      {"a folder", folder, 10, "", "is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = "before", error;
    const bool read = platform::ReadWholeFile(c.path, bytes, error, c.limit);
    EXPECT_EQ(read, c.error.empty());
    EXPECT_EQ(error, c.error.empty() ? "" : c.path + ": " + c.error);
    // A refused file leaves what was there.
    EXPECT_EQ(bytes, read ? c.bytes : "before");
  }
}

#ifndef _WIN32
// Refused before they are opened: a FIFO would hold the reader until someone wrote to it.
TEST_F(ReadingAFile, WhatIsNoFileIsRefusedUnopened) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string dangling = (dir_ / "dangling").string();
  fs::create_symlink(dir_ / "nowhere", dangling);
  const std::string target = Write("target", "through the link");
  const std::string link = (dir_ / "link").string();
  fs::create_symlink(target, link);
  const struct {
    std::string path;
    std::string why;  // after "PATH: "; empty: a file
  } cases[] = {
      {fifo, "is a FIFO, not a file"},
      {"/dev/null", "is a character device, not a file"},
      {dangling, "is a link to a missing file"},
      {link, ""},
      {target, ""},
      // Left to the opening, which says why.
      {(dir_ / "none").string(), ""},
      {dir_.string(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::NotAFile(c.path), c.why.empty() ? "" : c.path + ": " + c.why);
  }
  std::string bytes, error;
  EXPECT_FALSE(platform::ReadWholeFile(fifo, bytes, error));
  EXPECT_EQ(error, fifo + ": is a FIFO, not a file");
  EXPECT_TRUE(platform::ReadWholeFile(link, bytes, error)) << error;
  EXPECT_EQ(bytes, "through the link");
}
#endif

}  // namespace
