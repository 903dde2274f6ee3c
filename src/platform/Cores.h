// How many cores this process may run on (its affinity, as taskset sets it), at least 1.
#pragma once
#include <algorithm>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

namespace engine {

inline int UsableCores() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace engine
