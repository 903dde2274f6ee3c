// Per-frame timings of the four timed updates; frames of 50 ms or more reach the engine log.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PerformanceRecorder {
 public:
  // Key to milliseconds, in insertion order.
  static inline std::vector<std::pair<std::string, int64_t>> _timings;

  // Marks the start of a timed update; finding the key means the previous frame is complete.
  static void SetStart(const std::string& key);
  // Records the update's duration in whole milliseconds.
  static void SetEnd(const std::string& key, int64_t milliseconds);
  static void Clear() { _timings.clear(); }

 private:
  static void report();
};

// Times one update from construction to destruction under a key.
class PerformanceScope {
 public:
  explicit PerformanceScope(const char* key) : key_(key), start_(std::chrono::steady_clock::now()) {
    PerformanceRecorder::SetStart(key_);
  }
  ~PerformanceScope() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    PerformanceRecorder::SetEnd(key_, int64_t(ms));
  }
  PerformanceScope(const PerformanceScope&) = delete;
  PerformanceScope& operator=(const PerformanceScope&) = delete;

 private:
  const char* key_;
  std::chrono::steady_clock::time_point start_;
};
