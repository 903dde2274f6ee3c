// The broad phase: static colliders filed by height in one frame's space. A tower is tall and
// narrow, so bands of height alone sort its segments well.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Math.h"

namespace engine {
class Collider;
}

namespace engine::physics {

class Grid {
 public:
  static constexpr float kCell = 4.0f;
  static constexpr int kMaxSpan = 24;  // taller items go to a list that every query checks

  static int CellOf(float y) { return int(std::floor(Clamp(y, -1e7f, 1e7f) / kCell)); }

  // Files the item over [y0, y1] and says where: cells lo … hi, or lo > hi for the tall list.
  void Insert(Collider* c, float y0, float y1, int& cellLo, int& cellHi);
  void Remove(Collider* c, int cellLo, int cellHi);
  // Empty, its cells kept for the next tower.
  void Clear();

  static bool SameCells(int cellLo, int cellHi, float y0, float y1) {
    int lo = CellOf(y0), hi = CellOf(y1);
    if (hi - lo + 1 > kMaxSpan) return cellLo > cellHi;
    return cellLo == lo && cellHi == hi;
  }

  template <class F>
  void Visit(float y0, float y1, F&& f) const {
    for (Collider* c : big_) f(c);
    if (cells_.empty()) return;
    int lo = std::max(CellOf(y0), base_), hi = std::min(CellOf(y1), base_ + int(cells_.size()) - 1);
    for (int k = lo; k <= hi; ++k)
      for (Collider* c : cells_[size_t(k - base_)]) f(c);
  }

  // Whole cells (the tall list first) in the order a ray o + d*t meets them; stops once a
  // cell starts beyond limit(), which the visitor may lower as it finds hits.
  template <class F, class Limit>
  void VisitRay(Vec3 o, Vec3 d, Limit&& limit, F&& f) const {
    if (!big_.empty()) f(big_);
    if (cells_.empty()) return;
    int first = base_, last = base_ + int(cells_.size()) - 1;
    int k = CellOf(o.y);
    if (d.y == 0.0f) {
      if (k >= first && k <= last) f(cells_[size_t(k - base_)]);
      return;
    }
    int step = d.y > 0 ? 1 : -1;
    if (step > 0 && k < first) k = first;
    if (step < 0 && k > last) k = last;
    for (; k >= first && k <= last; k += step) {
      float yEnter = step > 0 ? float(k) * kCell : float(k + 1) * kCell;
      float tEnter = (yEnter - o.y) / d.y;
      if (tEnter > limit()) break;
      const auto& cell = cells_[size_t(k - base_)];
      if (!cell.empty()) f(cell);
    }
  }

 private:
  void Reserve(int lo, int hi);

  int base_ = 0;
  std::vector<std::vector<Collider*>> cells_;
  std::vector<Collider*> big_;
};

}  // namespace engine::physics
