/*
 * Keeps one duration per key and flushes the batch when a key starts a second time, which is how
 * the end of a frame is noticed.
 */
#include "diagnostics/PerformanceRecorder.h"

#include "diagnostics/GameLog.h"

void PerformanceRecorder::SetStart(const std::string& key) {
  for (auto& entry : timings)
    if (entry.first == key) {
      report();
      timings.clear();
      return;
    }
  timings.emplace_back(key, 0);
}

void PerformanceRecorder::SetEnd(const std::string& key, int64_t milliseconds) {
  for (auto& entry : timings)
    if (entry.first == key) {
      entry.second = milliseconds;
      return;
    }
  // Reached when SetStart has just cleared the list, since it returns without adding its key
  // again.
  timings.emplace_back(key, milliseconds);
}

void PerformanceRecorder::report() {
  for (auto& [key, ms] : timings)
    if (ms > 49) GameLog::Info("<" + key + "> : " + std::to_string(ms) + " ms", GameLog::OffScreen);
}
