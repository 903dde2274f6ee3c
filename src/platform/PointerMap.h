// A map from pointers to small values, open-addressed: for lookups asked per object per frame
// and tables that take a thousand entries at a time, without an allocation per entry.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class K, class V, size_t kFirstSize = 16>
class PointerMap {
  static_assert((kFirstSize & (kFirstSize - 1)) == 0, "sizes stay powers of two");

 public:
  // The value filed for key, or `missing`.
  V Find(const K* key, V missing) const {
    if (slots_.empty()) return missing;
    for (size_t i = home(key);; i = next(i)) {
      if (slots_[i].key == key) return slots_[i].value;
      if (!slots_[i].key) return missing;
    }
  }
  void Set(const K* key, V value) {
    if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? kFirstSize : slots_.size() * 2);
    size_t i = home(key);
    while (slots_[i].key && slots_[i].key != key) i = next(i);
    if (!slots_[i].key) ++count_;
    slots_[i] = {key, value};
  }
  // Removes key's entry if it maps to value.
  void EraseIf(const K* key, V value) {
    if (slots_.empty()) return;
    size_t i = home(key);
    while (slots_[i].key != key) {
      if (!slots_[i].key) return;
      i = next(i);
    }
    if (slots_[i].value != value) return;
    // Backward shift: later entries of the run move up into the hole.
    for (size_t j = next(i);; j = next(j)) {
      if (!slots_[j].key) break;
      size_t h = home(slots_[j].key);
      if ((j > i && (h <= i || h > j)) || (j < i && h <= i && h > j)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = {};
    --count_;
  }
  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }
  // Room for n entries without growing on the way.
  void Reserve(size_t n) {
    size_t want = slots_.empty() ? kFirstSize : slots_.size();
    while (n * 2 > want) want *= 2;
    if (want != slots_.size()) rehash(want);
  }

 private:
  struct Slot {
    const K* key = nullptr;
    V value{};
  };
  size_t home(const K* key) const {
    return size_t((uintptr_t(key) >> 4) * 0x9E3779B97F4A7C15ull >> 16) & (slots_.size() - 1);
  }
  size_t next(size_t i) const { return (i + 1) & (slots_.size() - 1); }
  void rehash(size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    count_ = 0;
    for (const Slot& e : old)
      if (e.key) Set(e.key, e.value);
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace engine
