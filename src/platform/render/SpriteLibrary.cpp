/*
 * Draws small white pictures in code and keeps them by name for the running engine. A shape is a
 * signed distance function that shapePainter turns into a painter; painters are stored unrun, and
 * Get runs one the first time its name is asked for. Ready pixels skip that step and are stored as
 * a finished bitmap. The library calls share one SpriteState and take its mutex, and ReleaseIdle
 * uses the asked flag that Get sets to decide which pixels to drop.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace engine::render {
namespace {

using Entry = SpriteState::Entry;

// Ids stay unique across engines: a renderer's cache of pictures by id may outlive one.
std::atomic<uint64_t> g_nextId{1};

float box(float x, float y, float hx, float hy) {
  float qx = std::fabs(x) - hx, qy = std::fabs(y) - hy;
  // The first term is the distance outside, corners included; the second is zero there and
  // negative inside, so one formula covers both.
  return std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)) + std::fmin(std::fmax(qx, qy), 0.0f);
}

// Distance to the nearest point of a segment: h is clamped so that points past an end measure to
// that end. The two ends must differ, or the division is by zero.
float segment(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float h = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
  return std::hypot(px - dx * h, py - dy * h);
}

// Inside-outside of a polygon by crossings, with the distance to its nearest edge.
float polygon(float x, float y, const std::vector<Vec2>& pts) {
  float d = 1e9f;
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is included.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::fmin(d, segment(x, y, pts[j].x, pts[j].y, pts[i].x, pts[i].y));
    // The half-open test counts a corner shared by two edges once, and rules out level edges,
    // which would divide by zero below.
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

std::vector<Vec2> starPoints() {
  std::vector<Vec2> p;
  for (int i = 0; i < 10; ++i) {
    float a = kPi / 2 + float(i) * kPi / 5;
    // Even points are the tips and odd ones the notches: i = 0 gives the top tip at (0, 0.90)
    // after the shift down.
    float r = (i % 2 == 0) ? 0.95f : 0.4f;
    p.push_back({r * std::cos(a), r * std::sin(a) - 0.05f});
  }
  return p;
}

float heart(float x, float y) {
  // The usual two-lobe outline with its tip at the origin, scaled to fill the square.
  const float k = 0.706f;
  float px = std::fabs(x) * k, py = (y + 0.85f) * k;
  auto len2 = [](float a, float b) { return a * a + b * b; };
  float d;
  if (py + px > 1.0f) {
    d = std::sqrt(len2(px - 0.25f, py - 0.75f)) - 0.35355339f;
  } else {
    // Below the lobes the nearest outline is either the notch at (0, 1) or the diagonal side,
    // where m is the foot of the perpendicular.
    float m = 0.5f * std::fmax(px + py, 0.0f);
    d = std::sqrt(std::fmin(len2(px, py - 1.0f), len2(px - m, py - m))) * (px - py < 0 ? -1.0f : 1.0f);
  }
  // Back to shape units, or the soft edge would come out at the wrong width.
  return d / k;
}

float gear(float x, float y) {
  float r = std::hypot(x, y), a = std::atan2(y, x);
  const int teeth = 8;
  float sector = 2 * kPi / teeth;
  // Folds the angle onto the nearest tooth, so one box serves all eight: 50 degrees becomes 5.
  float local = a - sector * std::round(a / sector);
  float toothX = r * std::cos(local), toothY = r * std::sin(local);
  float body = r - 0.68f;
  // The tooth spans radius 0.58 to 0.98 and so overlaps the body, which ends at 0.68.
  float tooth = box(toothX - 0.78f, toothY, 0.2f, 0.13f);
  float outer = std::fmin(body, tooth);
  float hole = 0.28f - r;
  return std::fmax(outer, hole);
}

const std::vector<Vec2>& boltPoints() {
  static const std::vector<Vec2> p{{0.15f, 0.95f},  {-0.55f, -0.1f}, {-0.05f, -0.1f},
                                   {-0.2f, -0.95f}, {0.55f, 0.15f},  {0.05f, 0.15f}};
  return p;
}

SpriteState& state() { return Engine::Running().sprites(); }

SpriteLibrary::Painter shapePainter(SpriteLibrary::Shape shape) {
  return [shape = std::move(shape)](int w, int h, uint8_t* rgba) {
    // One pixel of the picture, in shape units, sets the width of the soft edge.
    float px = 2.0f / float(std::min(w, h));
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        float x = (float(i) + 0.5f) / float(w) * 2 - 1, y = 1 - (float(j) + 0.5f) / float(h) * 2;
        // Coverage is one half on the outline and reaches 0 or 1 half a pixel to either side.
        float a = Clamp01(0.5f - shape(x, y) / px);
        uint8_t* p = rgba + (size_t(j) * size_t(w) + size_t(i)) * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = uint8_t(std::lround(a * 255));
      }
    }
  };
}

// Replaces the whole entry under a name, so its old bitmap and id go and the next Get makes a new
// id. Sizes are raised to at least 1, which shapePainter needs for its division.
void put(std::map<std::string, Entry>& reg, const std::string& name, SpriteLibrary::Painter painter, int w, int h,
         bool keep = true) {
  Entry e;
  e.keep = keep;
  e.painter = std::move(painter);
  e.width = std::max(1, w);
  e.height = std::max(1, h);
  reg[name] = std::move(e);
}

void registerBuiltIns(std::map<std::string, Entry>& reg) {
  put(reg, "circle", shapePainter([](float x, float y) { return std::hypot(x, y) - 0.98f; }), 128, 128);
  put(reg, "ring", shapePainter([](float x, float y) { return std::fabs(std::hypot(x, y) - 0.82f) - 0.15f; }), 128,
      128);
  // A box of half-size 0.7 grown by 0.28 reaches 0.98, with corners of radius 0.28.
  put(reg, "rounded", shapePainter([](float x, float y) { return box(x, y, 0.7f, 0.7f) - 0.28f; }), 128, 128);
  put(reg, "heart", shapePainter(heart), 128, 128);
  put(reg, "star", shapePainter([](float x, float y) { return polygon(x, y, starPoints()); }), 128, 128);
  put(reg, "bolt", shapePainter([](float x, float y) { return polygon(x, y, boltPoints()); }), 128, 128);
  put(reg, "gear", shapePainter(gear), 128, 128);
}

}  // namespace

SpriteState::SpriteState() { registerBuiltIns(entries); }

void SpriteLibrary::RegisterShape(const std::string& name, Shape shape, int size) {
  SpriteState& s = state();
  std::lock_guard lock(s.mutex);
  put(s.entries, name, shapePainter(std::move(shape)), size, size);
}

void SpriteLibrary::RegisterPainter(const std::string& name, Painter painter, int width, int height, bool keep) {
  SpriteState& s = state();
  std::lock_guard lock(s.mutex);
  put(s.entries, name, std::move(painter), width, height, keep);
}

void SpriteLibrary::RegisterImage(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
  SpriteState& s = state();
  std::lock_guard lock(s.mutex);
  Entry e;
  e.width = width;
  e.height = height;
  e.bitmap = std::make_unique<SpriteBitmap>();
  e.bitmap->width = width;
  e.bitmap->height = height;
  // Pads short data with transparent pixels or trims long data, so the buffer matches the size.
  rgba.resize(size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4);
  e.bitmap->rgba = std::move(rgba);
  e.bitmap->id = g_nextId++;
  s.entries[name] = std::move(e);
}

bool SpriteLibrary::Has(const std::string& name) {
  SpriteState& s = state();
  std::lock_guard lock(s.mutex);
  return s.entries.count(name) != 0;
}

// The pointer belongs to the entry: it ends when the name is registered again or removed, or when
// ReleaseIdle drops the pixels.
const SpriteBitmap* SpriteLibrary::Get(const std::string& name) {
  SpriteState& s = state();
  std::lock_guard lock(s.mutex);
  auto& reg = s.entries;
  auto it = reg.find(name);
  if (it == reg.end()) return nullptr;
  Entry& e = it->second;
  e.asked = true;
  if (!e.bitmap) {
    e.bitmap = std::make_unique<SpriteBitmap>();
    e.bitmap->width = e.width;
    e.bitmap->height = e.height;
    e.bitmap->rgba.assign(size_t(e.width) * size_t(e.height) * 4, 0);
    // Runs with the mutex held, so a painter must not call back into the library.
    if (e.painter) e.painter(e.width, e.height, e.bitmap->rgba.data());
    if (e.id == 0) e.id = g_nextId++;
    e.bitmap->id = e.id;
  }
  return e.bitmap.get();
}

void SpriteLibrary::Remove(const std::string& name) {
  SpriteState& s = state();
  std::lock_guard lock(s.mutex);
  s.entries.erase(name);
}

void SpriteLibrary::ReleaseIdle() {
  SpriteState& s = state();
  std::lock_guard lock(s.mutex);
  for (auto& [name, e] : s.entries) {
    // A picture asked for once survives the next call, which clears its flag, and goes at the one
    // after.
    if (!e.keep && !e.asked) e.bitmap.reset();
    e.asked = false;
  }
}

}  // namespace engine::render
