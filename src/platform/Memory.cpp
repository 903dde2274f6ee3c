#include "platform/Memory.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if __has_include(<mimalloc.h>)
#include <mimalloc.h>
// Linked only into programs that choose it: absent, these read null.
#pragma weak mi_option_set
#define RINGFALL_HAVE_MIMALLOC 1
#endif

namespace engine::Memory {

void Reserve(size_t bytes) {
#ifdef RINGFALL_HAVE_MIMALLOC
  if (!&mi_option_set) return;  // the C library's allocator: it keeps its own counsel
#if MI_MALLOC_VERSION >= 211
  mi_option_set(mi_option_purge_delay, -1);
#else
  mi_option_set(mi_option_allow_decommit, 0);
#endif
  // Blocks of the sizes scene objects and components have, each written to: every page is then
  // in place, and freed it stays with the allocator for the next build.
  constexpr size_t kBlock = 128;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock);
  for (size_t used = 0; used < bytes; used += kBlock) {
    void* p = std::malloc(kBlock);
    if (!p) break;
    std::memset(p, 0, kBlock);
    blocks.push_back(p);
  }
  for (void* p : blocks) std::free(p);
#else
  (void)bytes;
#endif
}

}  // namespace engine::Memory
