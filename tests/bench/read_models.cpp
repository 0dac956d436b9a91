// The floor of a census of model files: Assimp reading each file in-process with the
// flags of import/model_import.cpp and nothing else, on JOBS threads that take
// the next file as they finish one. Prints how many files were read and how many failed;
// exits 1 when any failed. OpenGEX files are read one at a time: the OpenDDL parser inside
// Assimp keeps its list of nodes in a global without a lock, so two at once corrupt the
// heap (github.com/kimkulling/openddl-parser, s_allocatedNodes).
// usage: read_models JOBS FILE...

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

namespace {

bool IsOpenGex(const char* path) {
  const std::size_t length = std::strlen(path);
  return length >= 5 && strcasecmp(path + length - 5, ".ogex") == 0;
}

bool Read(const char* path) {
  static std::mutex openGex;
  std::unique_lock<std::mutex> alone(openGex, std::defer_lock);
  if (IsOpenGex(path)) alone.lock();
  Assimp::Importer importer;
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  const aiScene* model = importer.ReadFile(path, 0);
  return model != nullptr && model->mRootNode != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const int jobs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (argc < 3 || jobs < 1) {
    std::fputs("usage: read_models JOBS FILE...\n", stderr);
    return 2;
  }
  const std::vector<const char*> files(argv + 2, argv + argc);
  std::atomic<std::size_t> next{0}, failed{0};
  std::vector<std::thread> threads;
  const int used = std::min<std::size_t>(jobs, files.size());
  for (int i = 0; i < used; ++i)
    threads.emplace_back([&] {
      for (std::size_t f; (f = next++) < files.size();)
        if (!Read(files[f])) ++failed;
    });
  for (std::thread& thread : threads) thread.join();
  std::printf("read %zu failed %zu\n", files.size() - failed, failed.load());
  return failed == 0 ? 0 : 1;
}
