#include "scene/SkinLooks.h"

#include <cmath>
#include <string>

#include "platform/render/SpriteLibrary.h"

namespace SkinLooks {
namespace {
enum class Pattern { Plain, Stripes, Dots, Checker, Rings, Zigzag, Halves, Spiral };

struct Look {
  engine::Color base, accent;
  Pattern pattern;
};

// Bright, saturated looks that stay readable against every palette's background.
const Look kLooks[kCount] = {
    {{0.98f, 0.98f, 0.98f}, {0.85f, 0.85f, 0.9f}, Pattern::Plain},     // 0 the starter ball
    {{1.00f, 0.35f, 0.30f}, {1.00f, 0.85f, 0.80f}, Pattern::Stripes},  // 1
    {{0.25f, 0.60f, 1.00f}, {1.00f, 1.00f, 1.00f}, Pattern::Dots},     // 2
    {{0.20f, 0.85f, 0.45f}, {0.05f, 0.35f, 0.15f}, Pattern::Checker},  // 3
    {{1.00f, 0.80f, 0.15f}, {0.95f, 0.45f, 0.05f}, Pattern::Rings},    // 4
    {{0.70f, 0.35f, 1.00f}, {1.00f, 0.85f, 1.00f}, Pattern::Zigzag},   // 5
    {{1.00f, 0.55f, 0.10f}, {0.20f, 0.10f, 0.05f}, Pattern::Stripes},  // 6 pumpkin
    {{0.15f, 0.15f, 0.20f}, {0.95f, 0.50f, 0.10f}, Pattern::Halves},   // 7 night pumpkin
    {{1.00f, 0.45f, 0.70f}, {1.00f, 1.00f, 1.00f}, Pattern::Spiral},   // 8
    {{0.10f, 0.80f, 0.85f}, {0.00f, 0.30f, 0.40f}, Pattern::Rings},    // 9
    {{0.95f, 0.95f, 0.40f}, {0.30f, 0.30f, 0.30f}, Pattern::Checker},  // 10
    {{0.85f, 0.20f, 0.25f}, {0.10f, 0.10f, 0.10f}, Pattern::Dots},     // 11
    {{0.40f, 0.90f, 0.20f}, {1.00f, 1.00f, 0.60f}, Pattern::Zigzag},   // 12
    {{0.55f, 0.75f, 1.00f}, {0.15f, 0.25f, 0.60f}, Pattern::Spiral},   // 13
    {{1.00f, 0.65f, 0.55f}, {0.90f, 0.25f, 0.35f}, Pattern::Halves},   // 14
    {{0.75f, 0.75f, 0.80f}, {0.35f, 0.35f, 0.45f}, Pattern::Stripes},  // 15
    {{1.00f, 0.90f, 0.55f}, {0.80f, 0.55f, 0.10f}, Pattern::Dots},     // 16 gold
    {{0.30f, 0.30f, 0.95f}, {0.95f, 0.95f, 0.25f}, Pattern::Checker},  // 17
    {{0.95f, 0.30f, 0.95f}, {0.25f, 0.95f, 0.95f}, Pattern::Rings},    // 18
    {{0.60f, 0.60f, 0.60f}, {0.60f, 0.60f, 0.60f}, Pattern::Plain},    // 19 not yet open
};

// How much of the accent shows at texture coordinates (u around, v from pole to pole).
float accentAt(Pattern p, float u, float v) {
  switch (p) {
    case Pattern::Plain: return 0.0f;
    case Pattern::Stripes: return std::fmod(v * 8.0f, 1.0f) < 0.5f ? 1.0f : 0.0f;
    case Pattern::Dots: {
      float cu = std::fmod(u * 12.0f, 1.0f) - 0.5f, cv = std::fmod(v * 6.0f, 1.0f) - 0.5f;
      return cu * cu + cv * cv < 0.09f ? 1.0f : 0.0f;
    }
    case Pattern::Checker: return (int(u * 8.0f) + int(v * 4.0f)) % 2 ? 1.0f : 0.0f;
    case Pattern::Rings: return std::fmod(std::fabs(v - 0.5f) * 10.0f, 1.0f) < 0.35f ? 1.0f : 0.0f;
    case Pattern::Zigzag: {
      float tri = std::fabs(std::fmod(u * 10.0f, 1.0f) - 0.5f);
      return std::fmod(v * 5.0f + tri, 1.0f) < 0.4f ? 1.0f : 0.0f;
    }
    case Pattern::Halves: return u < 0.5f ? 1.0f : 0.0f;
    case Pattern::Spiral: return std::fmod(u + v * 3.0f, 1.0f) < 0.3f ? 1.0f : 0.0f;
  }
  return 0.0f;
}

std::string textureName(int id) { return "skin_" + std::to_string(id); }
}  // namespace

void Register() {
  for (int id = 0; id < kCount; ++id) {
    const Look look = kLooks[id];
    engine::render::SpriteLibrary::RegisterPainter(
        textureName(id),
        [look](int w, int h, uint8_t* rgba) {
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              float a = accentAt(look.pattern, (x + 0.5f) / float(w), (y + 0.5f) / float(h));
              engine::Color c = engine::Color::Lerp(look.base, look.accent, a);
              uint8_t* p = rgba + 4 * (size_t(y) * size_t(w) + size_t(x));
              p[0] = uint8_t(c.r * 255.0f);
              p[1] = uint8_t(c.g * 255.0f);
              p[2] = uint8_t(c.b * 255.0f);
              p[3] = 255;
            }
        },
        128, 64);
  }
}

engine::MaterialPtr Material(int id) {
  if (id < 0 || id >= kCount) id = 0;
  auto m = std::make_shared<engine::Material>();
  m->name = "skin_" + std::to_string(id);
  m->texture = textureName(id);
  m->SetColor("_Color", engine::Color::white());
  m->SetColor("_SpecColor", {0.6f, 0.6f, 0.6f, 1});
  return m;
}

}  // namespace SkinLooks
