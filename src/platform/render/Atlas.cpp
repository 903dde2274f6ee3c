/*
 * Packs pictures into shelves, strips filled from left to right and stacked from row 0, and
 * uploads each into one GL texture. Insert picks or opens a shelf, uploads the padded pixels and
 * records the uv rectangle that Find later copies out. Clear and Grow drop every placement, so uvs
 * handed out before either call no longer hold and the pictures must be inserted again.
 */
#include "platform/render/Atlas.h"

#include <algorithm>

namespace engine::render {
namespace {
constexpr int kPad = 2;  // transparent gutter so filtering never reaches a neighbour
}

bool Atlas::Create(int size, int maxSize) {
  width_ = height_ = size;
  maxSize_ = std::max(size, maxSize);
  gl::GenTextures(1, &texture_);
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  // No pixels: every placement writes its own, gutter included.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  Clear();
  // The Clear above raised the counter; only clears after creation should count.
  clears_ = 0;
  return texture_ != 0;
}

bool Atlas::Grow() {
  if (!texture_ || (width_ >= maxSize_ && height_ >= maxSize_)) return false;
  // From 512x512 with a largest size of 2048 this gives 512x1024, then 1024x1024.
  if (height_ <= width_ && height_ < maxSize_)
    height_ = std::min(height_ * 2, maxSize_);
  else
    width_ = std::min(width_ * 2, maxSize_);
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Respecifying the storage loses the old pixels, and stored uvs are fractions of the old size,
  // so no placement can stay. The clears count is left alone.
  slots_.clear();
  shelves_.clear();
  nextShelfY_ = 0;
  return true;
}

void Atlas::Destroy() {
  if (texture_) gl::DeleteTextures(1, &texture_);
  texture_ = 0;
  slots_.clear();
  shelves_.clear();
  padded_ = {};
}

bool Atlas::Find(uint64_t id, float uv[4]) const {
  auto it = slots_.find(id);
  if (it == slots_.end()) return false;
  for (int i = 0; i < 4; ++i) uv[i] = it->second.uv[i];
  return true;
}

Atlas::Result Atlas::Insert(uint64_t id, int w, int h, const uint8_t* rgba, float uv[4]) {
  // Measured against the current size, so a picture refused here may fit after Grow.
  if (w + 2 * kPad > width_ || h + 2 * kPad > height_) return Result::TooBig;
  int pw = w + 2 * kPad, ph = h + 2 * kPad;
  Shelf* best = nullptr;
  // The lowest shelf that is tall enough and has width left wins. A picture 20 high needs 24 with
  // its gutter: a shelf of 48 is accepted, one of 49 only when no new shelf fits.
  for (Shelf& s : shelves_)
    if (s.height >= ph && s.x + pw <= width_ && (!best || s.height < best->height)) best = &s;
  // A shelf much taller than the picture wastes its height; open a snug one while there is room.
  if (best && best->height > 2 * ph && nextShelfY_ + ph <= height_) best = nullptr;
  if (!best) {
    if (nextShelfY_ + ph > height_) return Result::Full;
    shelves_.push_back({nextShelfY_, ph, 0});
    nextShelfY_ += ph;
    best = &shelves_.back();
  }
  int x = best->x + kPad, y = best->y + kPad;
  best->x += pw;

  // The gutter is cleared with the picture, since an earlier tenant may have left pixels there.
  padded_.assign(size_t(pw) * size_t(ph) * 4, 0);
  for (int row = 0; row < h; ++row)
    std::copy(rgba + size_t(row) * size_t(w) * 4, rgba + size_t(row + 1) * size_t(w) * 4,
              padded_.begin() + long((size_t(row + kPad) * size_t(pw) + kPad) * 4));
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, x - kPad, y - kPad, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded_.data());

  // The rectangle leaves the gutter out: a picture 32 wide, first on its shelf in a 256-wide
  // atlas, gets x 2/256 and width 32/256.
  Slot slot{{float(x) / float(width_), float(y) / float(height_), float(w) / float(width_), float(h) / float(height_)}};
  slots_[id] = slot;
  for (int i = 0; i < 4; ++i) uv[i] = slot.uv[i];
  return Result::Placed;
}

void Atlas::Clear() {
  slots_.clear();
  shelves_.clear();
  nextShelfY_ = 0;
  ++clears_;
}

}  // namespace engine::render
