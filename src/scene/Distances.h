// Signed distances in the plane, negative inside, for the pictures the game draws in code
// (icons, skin pictures): a shape is a distance function, its edge where it crosses 0.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Math.h"

namespace Distances {

inline float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

inline float ellipse(float x, float y, float cx, float cy, float a, float b) {
  const float k = std::hypot((x - cx) / a, (y - cy) / b);
  return (k - 1.0f) * std::min(a, b);
}

inline float box(float x, float y, float cx, float cy, float hx, float hy) {
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// A stroke from a to b, w thick on either side.
inline float segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h) - w;
}

inline float polygon(float x, float y, const std::vector<engine::Vec2>& pts) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::min(d, segment(x, y, pts[j].x, pts[j].y, pts[i].x, pts[i].y, 0.0f));
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace Distances
