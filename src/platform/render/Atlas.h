// One RGBA texture that holds every label and sprite, packed in shelves, so the whole UI
// draws with a single texture binding. It starts small and grows (height, then width, in turn)
// while what one frame shows doesn't fit, up to its largest size; full at that size, it is
// emptied and refilled on demand.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"

namespace engine::render {

class Atlas {
 public:
  enum class Result { Placed, Full, TooBig };

  bool Create(int size, int maxSize);
  void Destroy();
  // The uv rectangle (x, y, w, h in 0 … 1) of a bitmap already placed.
  bool Find(uint64_t id, float uv[4]) const;
  // Places and uploads premultiplied RGBA pixels under an id.
  Result Insert(uint64_t id, int width, int height, const uint8_t* rgba, float uv[4]);
  // Forgets every placement (the texture's old pixels are overwritten as new ones arrive).
  void Clear();
  // Doubles one side of the texture (up to the largest size) and forgets every placement; false
  // at the largest. Half steps keep the texture near what a frame needs: 4 bytes a pixel.
  bool Grow();
  GLuint texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int clears() const { return clears_; }

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Slot {
    float uv[4];
  };
  GLuint texture_ = 0;
  int width_ = 0, height_ = 0, maxSize_ = 0;
  int clears_ = 0;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::unordered_map<uint64_t, Slot> slots_;
  // One upload's pixels with their gutter; kept, since the pictures come in every size and a
  // fresh buffer for each leaves the heap holding pages of every one.
  std::vector<uint8_t> padded_;
};

}  // namespace engine::render
