#include "scene/SkinLooks.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/render/SpriteLibrary.h"
#include "scene/SceneCache.h"

namespace SkinLooks {
namespace {
using engine::Color;

// Bright, saturated looks that stay readable against every palette's background; each one
// follows its name in the localisation table.
const Look kLooks[kCount] = {
    // 0 Classic: the starter ball, clean white.
    {{0.97f, 0.97f, 0.97f},
     {0.80f, 0.82f, 0.88f},
     Pattern::Plain,
     Accent::None,
     {1.0f, 1.0f, 1.0f},
     {0.8f, 0.8f, 0.85f},
     Piece::Ball},
    // 1 Bubblegum: pink swirls and a bubble blown from its side.
    {{1.00f, 0.45f, 0.72f},
     {1.00f, 0.80f, 0.90f},
     Pattern::Spiral,
     Accent::Bubble,
     {1.0f, 0.55f, 0.80f},
     {1.0f, 0.75f, 0.90f, 0.55f},
     Piece::Bubble},
    // 2 Lime: green segments and a leaf on top.
    {{0.55f, 0.90f, 0.20f},
     {0.90f, 1.00f, 0.60f},
     Pattern::Rings,
     Accent::Leaf,
     {0.65f, 1.0f, 0.30f},
     {0.20f, 0.60f, 0.15f},
     Piece::Leaf},
    // 3 Lava: dark rock with glowing cracks, flames on its head.
    {{0.30f, 0.08f, 0.05f},
     {1.00f, 0.45f, 0.05f},
     Pattern::Zigzag,
     Accent::Flames,
     {1.0f, 0.45f, 0.10f},
     {1.0f, 0.60f, 0.10f},
     Piece::Cone},
    // 4 Miner: dusty brown with a helmet and its lamp.
    {{0.62f, 0.45f, 0.30f},
     {0.45f, 0.30f, 0.18f},
     Pattern::Dots,
     Accent::Helmet,
     {0.85f, 0.70f, 0.45f},
     {1.0f, 0.80f, 0.10f},
     Piece::Cube},
    // 5 Sunny: yellow rings and rays around it.
    {{1.00f, 0.85f, 0.15f},
     {1.00f, 0.60f, 0.05f},
     Pattern::Rings,
     Accent::Rays,
     {1.0f, 0.85f, 0.20f},
     {1.0f, 0.65f, 0.05f},
     Piece::Star},
    // 6 Frankie: green with stitches and two bolts.
    {{0.45f, 0.75f, 0.35f},
     {0.12f, 0.20f, 0.10f},
     Pattern::Stripes,
     Accent::Bolts,
     {0.55f, 0.95f, 0.40f},
     {0.70f, 0.72f, 0.75f},
     Piece::Cube},
    // 7 Count Batula: night grey and blood red, with pointed ears.
    {{0.20f, 0.16f, 0.26f},
     {0.80f, 0.08f, 0.15f},
     Pattern::Halves,
     Accent::BatEars,
     {0.60f, 0.15f, 0.75f},
     {0.45f, 0.30f, 0.55f},
     Piece::Shard},
    // 8 Glacier: ice checks and spikes of ice.
    {{0.70f, 0.90f, 1.00f},
     {1.00f, 1.00f, 1.00f},
     Pattern::Checker,
     Accent::Spikes,
     {0.60f, 0.90f, 1.0f},
     {0.85f, 0.97f, 1.0f, 0.85f},
     Piece::Shard},
    // 9 Golden: gold dots and a crown.
    {{1.00f, 0.78f, 0.20f},
     {1.00f, 0.95f, 0.60f},
     Pattern::Dots,
     Accent::Crown,
     {1.0f, 0.85f, 0.30f},
     {1.0f, 0.85f, 0.25f},
     Piece::Disc},
    // 10 Drill: steel spiral, a drill bit under it.
    {{0.62f, 0.65f, 0.70f},
     {0.35f, 0.38f, 0.45f},
     Pattern::Spiral,
     Accent::Drill,
     {0.80f, 0.85f, 0.90f},
     {0.55f, 0.58f, 0.62f},
     Piece::Cube},
    // 11 Lucky Clover: green with white dots, a clover on top.
    {{0.15f, 0.65f, 0.30f},
     {0.90f, 1.00f, 0.90f},
     Pattern::Dots,
     Accent::Clover,
     {0.30f, 0.90f, 0.40f},
     {0.20f, 0.80f, 0.30f},
     Piece::Leaf},
    // 12 Galaxy: deep violet with stars and a ring around it.
    {{0.22f, 0.12f, 0.50f},
     {0.95f, 0.90f, 1.00f},
     Pattern::Dots,
     Accent::SaturnRing,
     {0.55f, 0.40f, 1.0f},
     {0.75f, 0.60f, 1.0f},
     Piece::Star},
    // 13 Diamond: a cut gem of pale cyan facets.
    {{0.75f, 0.97f, 1.00f},
     {0.45f, 0.80f, 0.95f},
     Pattern::Checker,
     Accent::Facets,
     {0.80f, 1.0f, 1.0f},
     {0.9f, 1.0f, 1.0f},
     Piece::Shard},
    // 14 Panda: white with black patches and ears.
    {{0.97f, 0.97f, 0.97f},
     {0.08f, 0.08f, 0.10f},
     Pattern::Patches,
     Accent::PandaEars,
     {0.95f, 0.95f, 0.95f},
     {0.08f, 0.08f, 0.10f},
     Piece::Leaf},
    // 15 Magma Core: black crust, red glowing rings, horns.
    {{0.12f, 0.10f, 0.10f},
     {1.00f, 0.20f, 0.05f},
     Pattern::Rings,
     Accent::Horns,
     {1.0f, 0.25f, 0.05f},
     {0.25f, 0.20f, 0.20f},
     Piece::Cone},
    // 16 Rainbow: every colour at once, a halo above.
    {{1.00f, 0.30f, 0.30f},
     {0.30f, 0.50f, 1.00f},
     Pattern::Rainbow,
     Accent::Halo,
     {1.0f, 0.55f, 0.85f},
     {1.0f, 0.95f, 0.55f},
     Piece::Star},
    // 17 Ninja: midnight blue with a red headband.
    {{0.12f, 0.14f, 0.25f},
     {0.90f, 0.10f, 0.15f},
     Pattern::Band,
     Accent::Headband,
     {0.35f, 0.40f, 0.65f},
     {0.90f, 0.10f, 0.15f},
     Piece::Shard},
    // 18 Star Player: royal blue with gold stars, a star on top.
    {{0.20f, 0.40f, 0.95f},
     {1.00f, 0.85f, 0.20f},
     Pattern::Dots,
     Accent::Star,
     {1.0f, 0.85f, 0.25f},
     {1.0f, 0.85f, 0.20f},
     Piece::Star},
    // 19 Mystery: not out yet.
    {{0.55f, 0.55f, 0.60f},
     {0.40f, 0.40f, 0.45f},
     Pattern::Checker,
     Accent::Question,
     {0.70f, 0.70f, 0.75f},
     {0.90f, 0.90f, 0.95f},
     Piece::Cube},
};

std::string textureName(int id) { return "skin_" + std::to_string(id); }

Color hue(float h) {
  h = h - std::floor(h);
  const float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
  auto c = [](float x) { return x < 0 ? 0.0f : x > 1 ? 1.0f : x; };
  return {c(r), c(g), c(b), 1};
}
}  // namespace

const Look& Get(int id) { return kLooks[id < 0 || id >= kCount ? 0 : id]; }

float AccentAt(Pattern p, float u, float v) {
  switch (p) {
    case Pattern::Plain:
      return 0.0f;
    case Pattern::Stripes:
      return std::fmod(v * 8.0f, 1.0f) < 0.5f ? 1.0f : 0.0f;
    case Pattern::Dots: {
      float cu = std::fmod(u * 12.0f, 1.0f) - 0.5f, cv = std::fmod(v * 6.0f, 1.0f) - 0.5f;
      return cu * cu + cv * cv < 0.09f ? 1.0f : 0.0f;
    }
    case Pattern::Checker:
      return (int(u * 8.0f) + int(v * 4.0f)) % 2 ? 1.0f : 0.0f;
    case Pattern::Rings:
      return std::fmod(std::fabs(v - 0.5f) * 10.0f, 1.0f) < 0.35f ? 1.0f : 0.0f;
    case Pattern::Zigzag: {
      float tri = std::fabs(std::fmod(u * 10.0f, 1.0f) - 0.5f);
      return std::fmod(v * 5.0f + tri, 1.0f) < 0.4f ? 1.0f : 0.0f;
    }
    case Pattern::Halves:
      return u >= 0.25f && u < 0.75f ? 1.0f : 0.0f;  // split down the side facing the camera
    case Pattern::Spiral:
      return std::fmod(u + v * 3.0f, 1.0f) < 0.3f ? 1.0f : 0.0f;
    case Pattern::Rainbow:
      return 0.0f;
    case Pattern::Band:
      return std::fabs(v - 0.42f) < 0.07f ? 1.0f : 0.0f;
    case Pattern::Patches: {
      // Two eye patches on the side that faces the camera, a band of dark below them.
      const float fu = std::fmod(u + 1.0f, 1.0f);
      for (float cu : {0.70f, 0.80f}) {
        float du = (fu - cu) * 2.2f, dv = v - 0.45f;
        if (du * du + dv * dv < 0.006f) return 1.0f;
      }
      return v > 0.78f ? 1.0f : 0.0f;
    }
  }
  return 0.0f;
}

Color PaintAt(const Look& look, float u, float v) {
  if (look.pattern == Pattern::Rainbow) return Color::Lerp(hue(v * 0.85f), {1, 1, 1, 1}, 0.1f);
  return Color::Lerp(look.base, look.accent, AccentAt(look.pattern, u, v));
}

void Register() {
  for (int id = 0; id < kCount; ++id) {
    const Look look = kLooks[id];
    engine::render::SpriteLibrary::RegisterPainter(
        textureName(id),
        [look](int w, int h, uint8_t* rgba) {
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              Color c = PaintAt(look, (x + 0.5f) / float(w), (y + 0.5f) / float(h));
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

engine::MaterialPtr Plain(const std::string& name, engine::Color c, bool shiny) {
  engine::MaterialPtr& m = SceneCache::Current().plainMaterials[name];
  if (!m) {
    m = std::make_shared<engine::Material>();
    m->name = name;
    m->SetColor("_Color", c);
    if (shiny) m->SetColor("_SpecColor", {0.7f, 0.7f, 0.7f, 1});
  }
  return m;
}

}  // namespace SkinLooks
