/*
 * Turns a quaternion back into Euler degrees and hex text into a colour.
 */
#include "platform/Math.h"

#include <cstdlib>
#include <cstring>

namespace engine {

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quat q = Normalized();
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1, where asin gives NaN.
  sinx = Clamp(sinx, -1.0f, 1.0f);
  float ex = std::asin(sinx);
  float ey, ez;
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Near x = ±90 degrees, y and z turn about the same axis, so z is set to 0 and y carries the
    // whole turn.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  }
  auto wrap = [](float deg) { return Repeat(deg, 360.0f); };
  return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha stays 255 when only six digits come; out is written after the last pair has parsed, so a
  // failure leaves it unchanged.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], 0};
    char* end = nullptr;
    unsigned long x = std::strtoul(pair, &end, 16);
    if (end != pair + 2) return false;
    v[i] = unsigned(x);
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace engine
