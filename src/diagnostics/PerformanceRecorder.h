// Per-frame timings of the four timed updates; frames of 50 ms or more reach the engine log.
// The game owns the recorder; without one (a test of a lone component) nothing is timed.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/Bound.h"

class PerformanceRecorder {
 public:
  static constexpr const char* kBoundName = "PerformanceRecorder";
  // The running game's, or null.
  static PerformanceRecorder* Current() { return Bound<PerformanceRecorder>::TryGet(); }

  // Key to milliseconds, in insertion order.
  std::vector<std::pair<std::string, int64_t>> timings;

  // Marks the start of a timed update; finding the key means the previous frame is complete.
  void SetStart(const std::string& key);
  // Records the update's duration in whole milliseconds.
  void SetEnd(const std::string& key, int64_t milliseconds);
  void Clear() { timings.clear(); }

 private:
  void report();
};

// Times one update from construction to destruction under a key.
class PerformanceScope {
 public:
  explicit PerformanceScope(const char* key)
      : key_(key), recorder_(PerformanceRecorder::Current()), start_(std::chrono::steady_clock::now()) {
    if (recorder_) recorder_->SetStart(key_);
  }
  ~PerformanceScope() {
    if (!recorder_) return;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    recorder_->SetEnd(key_, int64_t(ms));
  }
  PerformanceScope(const PerformanceScope&) = delete;
  PerformanceScope& operator=(const PerformanceScope&) = delete;

 private:
  const char* key_;
  PerformanceRecorder* recorder_;
  std::chrono::steady_clock::time_point start_;
};
