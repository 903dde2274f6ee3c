/*
 * Collects one duration per key and treats the return of a known key as the start of a new frame,
 * which logs the slow entries and empties the list.
 */
#include "diagnostics/PerformanceRecoder.h"

#include "platform/Log.h"

void PerformanceRecoder::SetStart(const std::string& key) {
  for (auto& entry : _datas)
    if (entry.first == key) {
      report();
      // The key is not added back here; SetEnd appends it when its update finishes.
      _datas.clear();
      return;
    }
  _datas.emplace_back(key, 0);
}

void PerformanceRecoder::SetEnd(const std::string& key, int64_t mills) {
  for (auto& entry : _datas)
    if (entry.first == key) {
      entry.second = mills;
      return;
    }
  _datas.emplace_back(key, mills);
}

void PerformanceRecoder::report() {
  for (auto& [key, ms] : _datas)
    if (ms > 49) engine::Log::Info("<" + key + "> : " + std::to_string(ms) + " ms");
}
