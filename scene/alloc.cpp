#include <cstdlib>

#include "host/scene.h"

void* HostMalloc(std::size_t size) {
  return std::malloc(size == 0 ? 1 : size);
}

void HostFree(void* block) {
  std::free(block);
}
