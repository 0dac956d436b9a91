// The floor of a census of model files: Assimp reading each file with the flags of
// import/model_import.cpp and nothing else, in the conditions of kitroll's model readers:
// JOBS processes, each reading on a thread with the reader's stack and one malloc arena,
// each taking the next file as it finishes one. Prints how many files were read and how
// many failed; exits 1 when any failed.
// usage: read_models JOBS FILE...

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

namespace {

// As the model reader's reading thread has it.
constexpr std::size_t kReadingStack = std::size_t{1} << 30;

// Shared by the processes: the next file to take and how many failed.
struct Queue {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> failed{0};
};

struct Work {
  Queue* queue;
  const std::vector<const char*>* files;
};

// The model read before is freed only now, and the last one never, as the model reader
// frees a scene when the next request comes and leaves its last to the process's end.
bool Read(const char* path, std::unique_ptr<Assimp::Importer>& kept) {
  kept = std::make_unique<Assimp::Importer>();
  kept->SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  kept->SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  const aiScene* model = kept->ReadFile(path, 0);
  return model != nullptr && model->mRootNode != nullptr;
}

void* ReadFiles(void* argument) {
  const Work& work = *static_cast<Work*>(argument);
  // Left to the process's end, which _exit ends without freeing it.
  auto* kept = new std::unique_ptr<Assimp::Importer>;
  for (std::size_t f; (f = work.queue->next++) < work.files->size();)
    if (!Read((*work.files)[f], *kept)) ++work.queue->failed;
  return nullptr;
}

// One process's share: the reader's malloc arena and reading thread.
[[noreturn]] void Worker(Work work) {
  mallopt(M_ARENA_MAX, 1);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kReadingStack);
  pthread_t reading;
  if (pthread_create(&reading, &attributes, ReadFiles, &work) != 0) _exit(2);
  pthread_join(reading, nullptr);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int jobs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (argc < 3 || jobs < 1) {
    std::fputs("usage: read_models JOBS FILE...\n", stderr);
    return 2;
  }
  const std::vector<const char*> files(argv + 2, argv + argc);
  void* shared =
      mmap(nullptr, sizeof(Queue), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("read_models: shared memory");
    return 2;
  }
  Queue* queue = new (shared) Queue;
  const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(jobs), files.size());
  std::vector<pid_t> workers;
  for (std::size_t i = 0; i < used; ++i) {
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("read_models: fork");
      return 2;
    }
    if (pid == 0) Worker({queue, &files});
    workers.push_back(pid);
  }
  bool ended = true;
  for (pid_t pid : workers) {
    int status = 0;
    ended =
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ended;
  }
  // A worker that died took its file with it.
  if (!ended) {
    std::fputs("read_models: a reading process did not end normally\n", stderr);
    return 1;
  }
  const std::size_t failed = queue->failed;
  std::printf("read %zu failed %zu\n", files.size() - failed, failed);
  return failed == 0 ? 0 : 1;
}
