/*
 * Files colliders into bands of height, where cells_[0] stands for band base_ and the array grows
 * at either end as items arrive. Insert hands back the range it used, and Remove needs that same
 * range, since the collider is not searched for elsewhere.
 */
#include "platform/physics/internal/Grid.h"

namespace engine::physics {
namespace {

void EraseFrom(std::vector<Collider*>& v, Collider* c) {
  auto it = std::find(v.begin(), v.end(), c);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}

}  // namespace

void Grid::Insert(Collider* c, float y0, float y1, int& cellLo, int& cellHi) {
  int lo = CellOf(y0), hi = CellOf(y1);
  if (hi - lo + 1 > kMaxSpan) {
    // A range of 1 to 0 is empty, which is how Remove knows to look in big_.
    cellLo = 1;
    cellHi = 0;
    big_.push_back(c);
    return;
  }
  Reserve(lo, hi);
  for (int k = lo; k <= hi; ++k) cells_[size_t(k - base_)].push_back(c);
  cellLo = lo;
  cellHi = hi;
}

void Grid::Remove(Collider* c, int cellLo, int cellHi) {
  if (cellLo > cellHi) {
    EraseFrom(big_, c);
    return;
  }
  for (int k = cellLo; k <= cellHi; ++k)
    if (k >= base_ && k - base_ < int(cells_.size())) EraseFrom(cells_[size_t(k - base_)], c);
}

void Grid::Clear() {
  for (auto& cell : cells_) cell.clear();
  big_.clear();
}

void Grid::Reserve(int lo, int hi) {
  if (cells_.empty()) {
    base_ = lo;
    cells_.resize(size_t(hi - lo + 1));
    return;
  }
  if (lo < base_) {
    // A tower is filed top down: room below grows by halves, not a cell at a time.
    const int add = std::max(base_ - lo, int(cells_.size() / 2));
    cells_.insert(cells_.begin(), size_t(add), {});
    // With base_ 10, 8 cells and lo 9, add is 4 and base_ becomes 6.
    base_ -= add;
  }
  if (hi >= base_ + int(cells_.size())) cells_.resize(size_t(hi - base_ + 1));
}

}  // namespace engine::physics
