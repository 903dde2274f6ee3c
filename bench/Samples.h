// Order statistics of a benchmark's timed samples: medians and percentiles say what a typical
// and a bad frame cost, where the mean hides both.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The sample at share p (0 … 1) of the sorted samples; 0 when there are none.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  auto at = v.begin() + std::ptrdiff_t(std::min(v.size() - 1, size_t(p * double(v.size()))));
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

inline double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

}  // namespace bench
