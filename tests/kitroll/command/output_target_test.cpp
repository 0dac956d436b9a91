// kitroll census -o (and scene-import -o): what it writes to, what it refuses before any work, and
// that a failed write leaves the old file as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run_kitroll.h"

using kitroll_test::ObjModel;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunOptions;
using kitroll_test::RunProgram;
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

// A name of one of kitroll's own descriptors is written through it, where the descriptor
// stands or at the end where it appends, so that a shell's redirection keeps what the file
// held: the shell runs each case in a folder of its own, and `log` must hold it all.
TEST(KitrollOutput, DescriptorNamesAreWrittenThroughTheDescriptor) {
  TempFolder dir;
  const std::string model = dir.Write("m.obj", ObjModel({"Box01", "Box02", "Crate01"}));
  const std::string properties = RunKitroll({"properties", model}).out;
  ASSERT_FALSE(properties.empty());
  const std::string scene = RunProgram({KIT_SCENE_IMPORT, model, "-o", "-"}).out;
  ASSERT_FALSE(scene.empty());
  struct Case {
    std::string script;  // $1 is kitroll, $2 the model, $3 scene-import
    std::string log;
  };
  const std::vector<Case> cases{
      {"printf 'keep\\n' >log; \"$1\" census \"$2\" -o /dev/stdout >>log", "keep\n" + kCensus},
      {"{ echo header; \"$1\" census \"$2\" -o /dev/stdout; echo footer; } >log",
       "header\n" + kCensus + "footer\n"},
      {"printf 'keep\\n' >log; \"$1\" census \"$2\" -o /proc/self/fd/1 >>log", "keep\n" + kCensus},
      {"printf 'keep\\n' >log; \"$1\" census \"$2\" -o /dev/fd/3 3>>log", "keep\n" + kCensus},
      {"printf 'keep\\n' >log; \"$1\" census \"$2\" -o /dev/stderr 2>>log", "keep\n" + kCensus},
      {"ln -s /dev/stdout out; { echo header; \"$1\" census \"$2\" -o out; } >log",
       "header\n" + kCensus},
      {"{ echo header; \"$1\" properties \"$2\" -o /dev/stdout; echo footer; } >log",
       "header\n" + properties + "footer\n"},
      {"printf 'keep\\n' >log; \"$3\" \"$2\" -o /dev/stdout >>log", "keep\n" + scene},
      {"ln -s /dev/stdout out; { echo header; \"$3\" \"$2\" -o out; } >log", "header\n" + scene},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = dir.Path() + "/case" + std::to_string(++n);
    fs::create_directory(folder);
    RunOptions inFolder;
    inFolder.folder = folder;
    const RunResult r = RunProgram(
        {"/bin/sh", "-c", c.script, "sh", KIT_KITROLL, model, KIT_SCENE_IMPORT}, inFolder);
    EXPECT_EQ(r.exitCode, 0) << c.script << ": " << r.err;
    EXPECT_EQ(ReadBytes(folder + "/log"), c.log) << c.script;
  }
}

TEST(KitrollOutput, RefusesDescriptorsThatCannotTakeTheCensus) {
  TempFolder dir;
  const std::string model = dir.Write("m.obj", ObjModel({"Box01"}));
  struct Case {
    std::string script;
    std::string err;
  };
  const std::vector<Case> cases{
      {"\"$1\" census \"$2\" -o /dev/fd/9 9<&-",
       "kitroll: /dev/fd/9: names descriptor 9, which is not open\n"},
      {"\"$1\" census \"$2\" -o /dev/stdin <\"$2\"",
       "kitroll: /dev/stdin: names descriptor 0, which is open for reading only\n"},
      {"\"$1\" properties \"$2\" -o /proc/self/fd/0 </dev/null",
       "kitroll: /proc/self/fd/0: names descriptor 0, which is open for reading only\n"},
      {"\"$3\" \"$2\" -o /dev/stdin <\"$2\"",
       "scene-import: /dev/stdin: names descriptor 0, which is open for reading only\n"},
      {"\"$3\" \"$2\" -o \"$2\"", "scene-import: " + model + ": is the model (" + model + ")\n"},
  };
  for (const Case& c : cases) {
    const RunResult r =
        RunProgram({"/bin/sh", "-c", c.script, "sh", KIT_KITROLL, model, KIT_SCENE_IMPORT});
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
    EXPECT_EQ(ReadBytes(model), ObjModel({"Box01"}));
  }
}

// strace delivers each signal as the new file is flushed to disk, the last step before it
// replaces the old one.
TEST(KitrollOutput, SignalWhileWritingKeepsTheOldFileAndLeavesNoTemporary) {
  const char* strace = "/usr/bin/strace";
  if (RunProgram({strace, "-o", "/dev/null", "/bin/true"}).exitCode != 0)
    GTEST_SKIP() << "strace cannot trace here (scripts/install-deps installs it; ptrace must be "
                    "allowed)";
  struct Case {
    std::string command;
    int signal;
  };
  const std::vector<Case> cases{
      {"census", SIGINT}, {"census", SIGTERM}, {"census", SIGHUP}, {"properties", SIGTERM}};
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string model = dir.Write("m.obj", ObjModel({"Box01"}));
    const std::string out = dir.Write("out.txt", "old census");
    const std::string inject = "inject=fsync:signal=" + std::to_string(c.signal);
    const RunResult r = RunProgram(
        {strace, "-o", "/dev/null", "-e", inject, KIT_KITROLL, c.command, model, "-o", out});
    EXPECT_EQ(r.exitCode, 128 + c.signal) << c.command << " " << strsignal(c.signal) << r.err;
    EXPECT_EQ(ReadBytes(out), "old census");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"m.obj", "out.txt"}));
  }
}

// The census replaces the file, not what the file is: its mode stays and, where kitroll
// runs as root, its owner.
TEST(KitrollOutput, ReplacedFileKeepsItsModeAndOwner) {
  TempFolder dir;
  const std::string model = dir.Write("m.obj", ObjModel({"Box01", "Box02", "Crate01"}));
  const passwd* nobody = ::getpwnam("nobody");
  const bool root = ::geteuid() == 0 && nobody != nullptr;
  const uid_t user = root ? nobody->pw_uid : ::geteuid();
  const gid_t group = root ? nobody->pw_gid : ::getegid();
  for (const mode_t mode : {0600, 0640, 0664, 0755, 0444}) {
    const std::string out = dir.Write("out.txt", "old census");
    ASSERT_EQ(::chmod(out.c_str(), mode), 0);
    ASSERT_EQ(::chown(out.c_str(), user, group), 0);
    const RunResult r = RunKitroll({"census", model, "-o", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(out), kCensus);
    struct stat st;
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(st.st_gid, group);
    fs::remove(out);
  }
  // A new file gets what the umask leaves.
  const mode_t umask = ::umask(0);
  ::umask(umask);
  const std::string fresh = dir.Path() + "/fresh.txt";
  EXPECT_EQ(RunKitroll({"census", model, "-o", fresh}).exitCode, 0);
  struct stat st;
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666 & ~umask);
}
