// kitroll census -o: what it writes to, what it refuses before any work, and that a failed
// write leaves the old file as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "run_kitroll.h"

using kitroll_test::ObjModel;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunOptions;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;

namespace fs = std::filesystem;

namespace {

const std::string kCensus = "Box\t2\r\nCrate\t1\r\n";

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(KitrollOutput, WritesFilesLinksDevicesAndDashNames) {
  TempFolder dir;
  const std::string model = dir.Write("m.obj", ObjModel({"Box01", "Box02", "Crate01"}));

  const std::string out = dir.Write("census.txt", "old census");
  RunResult r = RunKitroll({"census", model, "-o", out});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadBytes(out), kCensus);

  // A link is followed: the file it names gets the census and the link stays.
  const std::string target = dir.Write("real.txt", "old");
  fs::create_symlink(target, dir.Path() + "/link.txt");
  r = RunKitroll({"census", model, "-o", dir.Path() + "/link.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir.Path() + "/link.txt"));
  EXPECT_EQ(ReadBytes(target), kCensus);

  // A name that starts with a dash is a file name after -o; "-" alone is stdout.
  RunOptions inDir;
  inDir.folder = dir.Path();
  r = RunKitroll({"census", model, "-o", "-dash.txt"}, inDir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir.Path() + "/-dash.txt"), kCensus);
  r = RunKitroll({"census", model, "-o", "-"}, inDir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kCensus);
  // So is an input after -- or as ./-NAME.
  dir.Write("-m.obj", ObjModel({"Box01", "Box02", "Crate01"}));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"census", "--", "-m.obj"},
                                               std::vector<std::string>{"census", "./-m.obj"}}) {
    r = RunKitroll(args, inDir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kCensus);
  }

  // A FIFO is written to in place, not replaced.
  const std::string fifo = dir.Path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = ReadBytes(fifo); });
  r = RunKitroll({"census", model, "-o", fifo});
  reader.join();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(read, kCensus);
  struct stat st;
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  r = RunKitroll({"census", model, "-o", "/dev/stdout"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kCensus);

  // Nothing but the outputs is left in the folder: no temporary file.
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"-dash.txt", "-m.obj", "census.txt",
                                                         "fifo", "link.txt", "m.obj", "real.txt"}));
}

TEST(KitrollOutput, RefusesInputsFoldersAndMissingFoldersBeforeAnyWork) {
  TempFolder dir;
  const std::string model = dir.Write("m.obj", ObjModel({"Box01"}));
  const std::string inFolder = dir.Write("models/sub/x.obj", ObjModel({"Crate01"}));
  const std::string att = dir.Write("parts.att", "1 Material\n");
  const std::string hard = dir.Path() + "/hard.obj";
  fs::create_hard_link(model, hard);
  const std::string soft = dir.Path() + "/soft.txt";
  fs::create_symlink(att, soft);
  const std::string missingInput = dir.Path() + "/missing.obj";
  const std::string dangling = dir.Path() + "/dangling.txt";
  fs::create_symlink(dir.Path() + "/gone.txt", dangling);

  struct Case {
    std::string target;
    std::string reason;
  };
  const std::vector<Case> cases{
      {model, ": is one of the inputs (" + model + ")"},
      {hard, ": is one of the inputs (" + model + ")"},
      {inFolder, ": is one of the inputs (" + dir.Path() + "/models/sub/x.obj)"},
      {soft, ": is the attribute file (" + att + ")"},
      {dir.Path() + "/models", ": is a folder"},
      {dangling, ": is a link to a missing file"},
      {dir.Path() + "/nowhere/census.txt", ": no such folder: " + dir.Path() + "/nowhere"},
  };
  for (const Case& c : cases) {
    const std::string before =
        fs::exists(c.target) && !fs::is_directory(c.target) ? ReadBytes(c.target) : std::string();
    // The missing input would fail the run with 4 if any work were done.
    const RunResult r = RunKitroll({"census", model, dir.Path() + "/models", missingInput,
                                    "--attributes", att, "-o", c.target});
    EXPECT_EQ(r.exitCode, 2) << c.target;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kitroll: " + c.target + c.reason + "\n");
    if (!before.empty()) {
      EXPECT_EQ(ReadBytes(c.target), before);
    }
  }
}

TEST(KitrollOutput, FailedWriteKeepsTheOldFileAndExitsOne) {
  TempFolder dir;
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("Box" + std::to_string(i) + "x");
  const std::string model = dir.Write("m.obj", ObjModel(names));
  const std::string out = dir.Write("census.txt", "old census");

  // Root writes anywhere, but not past a file size limit; stderr takes its message.
  RunOptions small;
  small.fileSizeLimit = 200;
  RunResult r = RunKitroll({"census", model, "-o", out}, small);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "kitroll: " + out + ": cannot write it: File too large\n");
  EXPECT_EQ(ReadBytes(out), "old census");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"census.txt", "m.obj"}));

  r = RunKitroll({"census", model, "-o", "/dev/full"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "kitroll: /dev/full: cannot write it: No space left on device\n");
}
