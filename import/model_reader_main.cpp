// model-reader --parent PID --memory-limit MB: reads the models that ImportModel asks for
// (reader_protocol.h, on descriptor 3) one after another, within the memory limit, and
// answers each with its scene or its refusal. It ends when the channel closes, when the
// parent dies, and after it ran out of memory. Its faults are its parent's to report.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <new>
#include <string>

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "model_import.h"
#include "reader_protocol.h"
#include "scene_wire.h"
#include "scene/scene_file.h"

namespace {

constexpr int kChannel = 3;
// Readers recurse once or more per nesting level (Collada); this takes a file of
// 10,000 nested nodes with room to spare.
constexpr std::size_t kReadingStack = std::size_t{1} << 30;

enum Exit { kChannelClosed = 0, kBadArguments = 2, kOutOfMemory = 5, kBrokenChannel = 6 };

bool outOfMemory = false;

[[noreturn]] void NoteOutOfMemory() {
  outOfMemory = true;
  throw std::bad_alloc();
}

#ifndef __SANITIZE_ADDRESS__
std::size_t AddressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

#endif

// The limit counts what reading takes beyond the process as it stands, its reading
// stack and the library included. A sanitizer build is limited through its own options.
void LimitMemory([[maybe_unused]] std::size_t megabytes) {
#ifndef __SANITIZE_ADDRESS__
  const rlim_t bytes = AddressSpaceBytes() + (static_cast<rlim_t>(megabytes) << 20);
  const rlimit limit = {bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
#endif
}

bool ReadMessage(std::string& stream, std::string& payload) {
  char chunk[4096];
  for (;;) {
    switch (modelimport::TakeFrame(stream, payload)) {
      case modelimport::FrameState::kComplete:
        return true;
      case modelimport::FrameState::kBroken:
        return false;
      case modelimport::FrameState::kIncomplete:
        break;
    }
    const ssize_t n = read(kChannel, chunk, sizeof chunk);
    if (n <= 0) return false;
    stream.append(chunk, static_cast<std::size_t>(n));
  }
}

bool WriteMessage(const std::string& payload) {
  const std::string bytes = modelimport::Frame(payload);
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = write(kChannel, bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

int Deepest(const scene::Scene& scene) {
  int deepest = 0;
  scene.ForEach([&](scene::SceneNode&, int depth) { deepest = std::max(deepest, depth + 1); });
  return deepest;
}

// Reads into `scene`, which the caller drops when the next request comes.
modelimport::ReadReply Read(const modelimport::ReadRequest& request, scene::Scene& scene) {
  modelimport::ReadReply reply;
  bool imported = false;
  bool unrecognised = false;
  try {
    // Told as each file opens: a reader that crashes later still leaves them told.
    const modelimport::OpenedFile tell = [](const std::string& path) {
      WriteMessage(modelimport::EncodeOpened(path));
    };
    imported =
        modelimport::ReadModel(request.path, request.options, scene, reply.text, &reply.warnings,
                               &unrecognised, tell, &reply.unitAssumed, &reply.propertyNames);
    if (unrecognised) reply.status = modelimport::ReadStatus::kUnrecognised;
    if (imported && Deepest(scene) > scene::kMaxSceneDepth) {
      imported = false;
      reply.text = request.path + ": nodes nested deeper than " +
                   std::to_string(scene::kMaxSceneDepth) + " levels";
    }
    if (imported) {
      reply.text = modelimport::EncodeSceneWire(scene);
      reply.status = modelimport::ReadStatus::kImported;
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const std::exception& e) {
    reply.text = request.path + ": cannot be imported: " + e.what();
  } catch (...) {
    reply.text = request.path + ": cannot be imported: the reader failed";
  }
  // Also where the reader caught the failed allocation itself and gave up.
  if (outOfMemory) {
    reply.status = modelimport::ReadStatus::kOutOfMemory;
    reply.text.clear();
    reply.warnings.clear();
  }
  return reply;
}

struct Serving {
  std::size_t megabytes;
  int exit;
};

void* Serve(void* argument) {
  Serving& serving = *static_cast<Serving*>(argument);
  LimitMemory(serving.megabytes);
  std::string stream, payload;
  // A scene is dropped as the next request comes, the last one with the process: the caller
  // waits for the reader to end, and freeing a large scene node by node would hold it up.
  // Reachable to the end, so that a leak check counts none of it.
  static scene::Scene* scene = nullptr;
  while (ReadMessage(stream, payload)) {
    modelimport::ReadRequest request;
    if (!modelimport::DecodeRequest(payload, request)) break;
    delete scene;
    scene = new scene::Scene;
    const modelimport::ReadReply reply = Read(request, *scene);
    if (!WriteMessage(modelimport::EncodeReply(reply))) break;
    if (reply.status == modelimport::ReadStatus::kOutOfMemory) {
      serving.exit = kOutOfMemory;
      return nullptr;
    }
  }
  serving.exit = stream.empty() ? kChannelClosed : kBrokenChannel;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || std::string(argv[1]) != "--parent" || std::string(argv[3]) != "--memory-limit") {
    std::fputs("usage: model-reader --parent PID --memory-limit MB (ImportModel's reader)\n",
               stderr);
    return kBadArguments;
  }
  // Never outlives the thread that started it, even when that one is killed.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != static_cast<pid_t>(std::atoll(argv[2]))) return kChannelClosed;
  // Descriptors that other threads of the parent opened without close-on-exec are not
  // this process's to keep open.
  close_range(kChannel + 1, ~0U, 0);
  const rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // One heap for both threads: each further arena reserves address space of its own.
  mallopt(M_ARENA_MAX, 1);
  std::set_new_handler(NoteOutOfMemory);

  Serving serving = {static_cast<std::size_t>(std::atoll(argv[4])), kBrokenChannel};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kReadingStack);
  pthread_t reading;
  if (pthread_create(&reading, &attributes, Serve, &serving) != 0) {
    std::perror("model-reader: the reading thread");
    return kBrokenChannel;
  }
  pthread_join(reading, nullptr);
  return serving.exit;
}
