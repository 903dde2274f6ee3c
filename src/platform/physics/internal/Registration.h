// How a component stands with the physics: the states of a collider's registration, and the
// slot lists that registered components are kept in.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"

namespace engine::physics {

enum State : uint8_t { kNone = 0, kPending, kStatic, kDynamic };

// Takes the item out of the list it knows its slot in, moving the last one into the gap.
template <class T, class SlotOf>
void SwapErase(std::vector<T*>& list, T* item, SlotOf slotOf) {
  int& slot = slotOf(item);
  if (slot < 0 || size_t(slot) >= list.size() || list[size_t(slot)] != item) return;
  T* last = list.back();
  list[size_t(slot)] = last;
  slotOf(last) = slot;
  list.pop_back();
  slot = -1;
}

// Whether the object or one above it is about to be destroyed.
inline bool ChainPending(const GameObject* o) {
  for (; o; o = o->parent())
    if (o->pendingDestroy()) return true;
  return false;
}

}  // namespace engine::physics
