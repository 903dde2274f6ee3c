// Small, stable numbers for threads (1 for the first thread that asks), for logs and owner checks.
#pragma once
#include <atomic>

namespace engine {
inline int CurrentThreadId() {
  static std::atomic<int> next{1};
  thread_local int id = next.fetch_add(1);
  return id;
}
}  // namespace engine
