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

#include <fcntl.h>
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

const std::string kCensus = "Box\t2\nCrate\t1\n";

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
  // A kitroll that never opened the FIFO leaves the reader waiting: a writer of our own
  // lets it see the end, so that the test fails rather than hangs.
  if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) ::close(writer);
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

namespace {

// A glTF of one triangle whose geometry is in the file `bin` beside it.
std::string GltfWithBuffer(const std::string& bin) {
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Tri","mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
"min":[0,0,0],"max":[1,1,0]}],"bufferViews":[{"buffer":0,"byteLength":36}],
"buffers":[{"uri":")" +
         bin + R"(","byteLength":36}]})";
}

}  // namespace

// The files that a model is made of are known only once it is read; none of them is replaced.
TEST(KitrollOutput, RefusesTheFilesThatTheModelIsMadeOf) {
  TempFolder dir;
  const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::string geometry(reinterpret_cast<const char*>(corners), sizeof corners);
  const std::string bin = dir.Write("tri.bin", geometry);
  const std::string gltf = dir.Write("tri.gltf", GltfWithBuffer("tri.bin"));
  const std::string mtlText = "newmtl Red\nKd 1 0 0\n";
  const std::string mtl = dir.Write("m.mtl", mtlText);
  const std::string obj = dir.Write("m.obj",
                                    "mtllib m.mtl\no Box\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                    "usemtl Red\nf 1 2 3\n");
  const std::string hardBin = dir.Path() + "/hard.bin";
  fs::create_hard_link(bin, hardBin);
  const std::string other = dir.Write("other.obj", ObjModel({"Crate01"}));

  struct Case {
    std::vector<std::string> argv;
    std::string err;
  };
  const std::string k = KIT_KITROLL, s = KIT_SCENE_IMPORT;
  const std::string gltfBin = bin + ": is part of the input " + gltf + " (" + bin + ")\n";
  const std::string objMtl = mtl + ": is part of the input " + obj + " (" + mtl + ")\n";
  const std::vector<Case> cases{
      {{k, "census", gltf, "-o", bin}, "kitroll: " + gltfBin},
      {{k, "census", other, gltf, "-o", bin}, "kitroll: " + gltfBin},
      {{k, "census", dir.Path(), "-o", bin},
       "kitroll: " + dir.Path() + ": 3 files skipped: no model format\nkitroll: " + gltfBin},
      {{k, "census", gltf, "-o", hardBin},
       "kitroll: " + hardBin + ": is part of the input " + gltf + " (" + bin + ")\n"},
      {{k, "census", obj, "-o", mtl}, "kitroll: " + objMtl},
      {{k, "properties", gltf, "-o", bin}, "kitroll: " + gltfBin},
      {{k, "diff", gltf, other, "-o", bin}, "kitroll: " + gltfBin},
      {{k, "diff", other, obj, "-o", mtl}, "kitroll: " + objMtl},
      {{s, gltf, "-o", bin}, "scene-import: " + bin + ": is part of the model (" + bin + ")\n"},
      {{s, obj, "-o", mtl}, "scene-import: " + mtl + ": is part of the model (" + mtl + ")\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunProgram(c.argv);
    const std::string line = c.argv[1] + " " + c.argv.back();
    EXPECT_EQ(r.exitCode, 2) << line << ": " << r.err;
    EXPECT_EQ(r.out, "") << line;
    EXPECT_EQ(r.err, c.err) << line;
    EXPECT_EQ(ReadBytes(bin), geometry) << line;
    EXPECT_EQ(ReadBytes(mtl), mtlText) << line;
  }
  // Files beside the model that it does not name are written as any other.
  const std::string beside = dir.Write("beside.bin", "old");
  EXPECT_EQ(RunKitroll({"census", gltf, obj, "-o", beside}).exitCode, 0);
  EXPECT_EQ(ReadBytes(beside), "Tri\t1\nBox\t1\n");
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
// replaces the old one: the old file stays and the exit code says that the run was cut
// short. A signal as the new file is renamed into place comes too late to cut anything
// short: the run ends with its own exit code, so that a script takes the new file for new.
TEST(KitrollOutput, SignalWhileWritingKeepsTheOldFileAndLeavesNoTemporary) {
  const char* strace = "/usr/bin/strace";
  if (RunProgram({strace, "-o", "/dev/null", "/bin/true"}).exitCode != 0)
    GTEST_SKIP() << "strace cannot trace here (scripts/install-deps installs it; ptrace must be "
                    "allowed)";
  const std::string kFlush = "fsync", kRename = "rename,renameat,renameat2";
  struct Case {
    std::vector<std::string> command;  // before the model
    std::string calls;
    int signal;
    int exitCode;
  };
  const std::string importer = KIT_SCENE_IMPORT;
  const std::vector<Case> cases{
      {{KIT_KITROLL, "census"}, kFlush, SIGINT, 128 + SIGINT},
      {{KIT_KITROLL, "census"}, kFlush, SIGTERM, 128 + SIGTERM},
      {{KIT_KITROLL, "census"}, kFlush, SIGHUP, 128 + SIGHUP},
      {{KIT_KITROLL, "properties"}, kFlush, SIGTERM, 128 + SIGTERM},
      {{KIT_KITROLL, "census"}, kRename, SIGINT, 0},
      {{KIT_KITROLL, "census"}, kRename, SIGTERM, 0},
      {{KIT_KITROLL, "properties"}, kRename, SIGHUP, 0},
      {{importer}, kRename, SIGTERM, 0},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string model = dir.Write("m.obj", ObjModel({"Box01"}));
    const std::string out = dir.Write("out.txt", "old census");
    const std::string inject = "inject=" + c.calls + ":signal=" + std::to_string(c.signal);
    std::vector<std::string> argv{strace, "-o", "/dev/null", "-e", inject};
    argv.insert(argv.end(), c.command.begin(), c.command.end());
    const RunResult r = RunProgram(kitroll_test::Join(argv, {model, "-o", out}));
    const std::string shown = c.command.back() + " " + strsignal(c.signal) + " at " + c.calls;
    EXPECT_EQ(r.exitCode, c.exitCode) << shown << ": " << r.err;
    if (c.exitCode == 0) {
      EXPECT_NE(ReadBytes(out), "old census") << shown;
    } else {
      EXPECT_EQ(ReadBytes(out), "old census") << shown;
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"m.obj", "out.txt"})) << shown;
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
