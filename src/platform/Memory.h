// The allocator's hold on memory. A page fresh from the system costs a fault on its first touch;
// a level of a thousand layers is a few hundred such pages, all touched in its first frame.
#pragma once
#include <cstddef>

namespace engine::Memory {

// Touches `bytes` of small blocks once and has the allocator keep the memory it frees from now
// on, so later builds reuse pages that are already in place. Only where the allocator can be
// told to keep memory (mimalloc); elsewhere it does nothing. Call once, at startup.
void Reserve(size_t bytes);

}  // namespace engine::Memory
