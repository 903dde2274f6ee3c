/*
 * Describes each icon as a signed distance function, negative inside, and registers it by name
 * with the sprite library. The shapes keep to about -1 to 1 on both axes with y pointing up.
 * Bigger pictures are put together from circles, boxes, strokes and polygons with `unite` and
 * `cut`; taking a number off a distance grows the shape by that much and rounds its corners.
 * Nothing is drawn here: RegisterIcons only hands the functions over.
 */
#include "scene/Icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Math.h"
#include "platform/render/SpriteLibrary.h"
#include "scene/Distances.h"

namespace GameScene {
namespace {
using Distances::box;
using Distances::circle;
using Distances::polygon;
using Distances::segment;
using engine::Vec2;

// The smaller distance wins, so a point inside either shape is inside the result.
float unite(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside. A point with a = -0.3 and b = -0.1 gives 0.1: it was in
// both, so it is cut away.
float cut(float a, float b) { return std::max(a, -b); }

// The points are static because the function runs once a sample; they go round the edge in order,
// as `polygon` joins neighbours and closes the last to the first.
float bolt(float x, float y) {
  static const std::vector<Vec2> pts{{0.15f, 0.95f},  {-0.55f, -0.05f}, {-0.05f, -0.05f},
                                     {-0.2f, -0.95f}, {0.55f, 0.15f},   {0.05f, 0.15f}};
  return polygon(x, y, pts);
}

// Two circles overlap in the middle, and a triangle forms the tip. At the triangle's top edge, y
// 0.16, the circles reach out to about 0.88, so its corners at 0.86 stay hidden in them.
float heart(float x, float y) {
  float lobes = unite(circle(x, y, -0.42f, 0.3f, 0.48f), circle(x, y, 0.42f, 0.3f, 0.48f));
  static const std::vector<Vec2> tip{{-0.86f, 0.16f}, {0.86f, 0.16f}, {0.0f, -0.9f}};
  return unite(lobes, polygon(x, y, tip));
}

// A triangle pointing right, scaled about the origin by `s`; its points depend on `s`, so they are
// made anew each call.
float play(float x, float y, float s) {
  std::vector<Vec2> tri{{-0.45f * s, 0.55f * s}, {-0.45f * s, -0.55f * s}, {0.6f * s, 0.0f}};
  return polygon(x, y, tri);
}

// Eight teeth from one box: the angle is folded into the nearest tooth's sector. At 100 degrees
// with 45 degree sectors it rounds to tooth 2 and leaves 10 degrees. The tooth starts at radius
// 0.58, inside the 0.66 disc, so no gap opens between them.
float gear(float x, float y) {
  float r = std::hypot(x, y), a = std::atan2(y, x);
  const float sector = 2 * engine::kPi / 8;
  float local = a - sector * std::round(a / sector);
  float teeth = box(r * std::cos(local), r * std::sin(local), 0.78f, 0.0f, 0.2f, 0.14f);
  return cut(unite(r - 0.66f, teeth), r - 0.28f);
}

// The round base and the jagged tongues are joined first, and the hollow is cut from the whole, so
// neither part fills it again.
float flame(float x, float y) {
  float body = unite(circle(x, y, 0.0f, -0.35f, 0.55f),
                     polygon(x, y, {{-0.52f, -0.2f}, {0.52f, -0.2f}, {0.1f, 0.95f}, {-0.05f, 0.45f}, {-0.3f, 0.6f}}));
  return cut(body, circle(x, y, 0.0f, -0.45f, 0.22f));
}

// Rays from the middle, long and short by turns, widening outwards; `phase` turns them by a
// share of one ray's step.
float rays(float x, float y, float phase) {
  // Twelve rays, 30 degrees apart. The count has to stay even: the angle jumps from 180 to -180
  // degrees, where ray 6 and ray -6 are the same one, and both must come out long.
  const float r = std::hypot(x, y), step = 2 * engine::kPi / 12;
  const float a = std::atan2(y, x) + phase * step;
  const float k = std::round(a / step), local = a - step * k;
  // The half width is 8% of the distance from the middle, which gives a ray that widens evenly.
  const float wedge = std::fabs(r * std::sin(local)) - 0.08f * r;
  const float length = int(std::fabs(k)) % 2 ? 0.72f : 0.98f;
  return unite(std::max(wedge, r - length), r - 0.3f);
}

// The pointing finger's rounded end reaches 0.7 + 0.16 = 0.86.
float hand(float x, float y) {
  float h = segment(x, y, -0.08f, -0.05f, -0.08f, 0.7f, 0.16f);
  h = unite(h, box(x, y, 0.08f, -0.42f, 0.32f, 0.28f) - 0.13f);
  // The folded fingers end lower the further out they are: at -0.04 for 0.2 and about -0.11 for
  // 0.42.
  for (float fx : {0.2f, 0.42f}) h = unite(h, segment(x, y, fx, -0.2f, fx, 0.02f - fx * 0.3f, 0.11f));
  return unite(h, segment(x, y, -0.3f, -0.48f, -0.5f, -0.14f, 0.11f));
}

void shape(const char* name, engine::render::SpriteLibrary::Shape s) {
  engine::render::SpriteLibrary::RegisterShape(name, std::move(s), 128);
}
}  // namespace

void RegisterIcons() {
  shape("icon_stamina", bolt);
  shape("icon_coin", [](float x, float y) {
    // The absolute value turns the circle into a band around its edge, here from radius 0.69 to
    // 0.95.
    float rim = std::fabs(std::hypot(x, y) - 0.82f) - 0.13f;
    return unite(rim, box(x, y, 0, 0, 0.12f, 0.42f));
  });
  shape("icon_revive", heart);
  shape("icon_ticket", [](float x, float y) {
    float t = box(x, y, 0, 0, 0.9f, 0.5f) - 0.06f;
    t = cut(t, circle(x, y, -0.95f, 0, 0.2f));
    t = cut(t, circle(x, y, 0.95f, 0, 0.2f));
    for (float sy : {-0.3f, 0.0f, 0.3f}) t = cut(t, box(x, y, 0.35f, sy, 0.03f, 0.08f));
    return t;
  });
  shape("icon_settings", gear);
  shape("icon_ad", [](float x, float y) { return cut(box(x, y, 0, 0, 0.85f, 0.6f) - 0.15f, play(x, y, 0.75f)); });
  shape("icon_shop", [](float x, float y) {
    float bag = box(x, y, 0, -0.25f, 0.7f, 0.6f) - 0.08f;
    // A ring from radius 0.27 to 0.43; the next line keeps its part above y 0.35, whose ends sink
    // into the bag's top at 0.43.
    float handle = std::fabs(circle(x, y, 0, 0.35f, 0.35f)) - 0.08f;
    return unite(bag, std::max(handle, -(y - 0.35f)));
  });
  shape("icon_skin", [](float x, float y) {
    float ball = circle(x, y, 0, 0, 0.9f);
    return cut(ball, std::fabs(y + 0.45f * x) - 0.12f);
  });
  shape("icon_hell", flame);
  shape("icon_rank", [](float x, float y) {
    // The bars differ in height but stand on one line: centre less half height is -0.9 for all
    // three.
    return unite(unite(box(x, y, 0, -0.2f, 0.26f, 0.7f), box(x, y, -0.6f, -0.4f, 0.26f, 0.5f)),
                 box(x, y, 0.6f, -0.55f, 0.26f, 0.35f));
  });
  shape("icon_close", [](float x, float y) {
    return unite(segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.14f), segment(x, y, -0.6f, 0.6f, 0.6f, -0.6f, 0.14f));
  });
  shape("icon_sound", [](float x, float y) {
    float speaker = unite(box(x, y, -0.55f, 0, 0.2f, 0.25f),
                          polygon(x, y, {{-0.45f, 0.25f}, {0.05f, 0.7f}, {0.05f, -0.7f}, {-0.45f, -0.25f}}));
    // A ring round the speaker's mouth, kept where x is above 0.3, which leaves an arc on the
    // right.
    float wave = std::max(std::fabs(circle(x, y, 0.05f, 0, 0.6f)) - 0.08f, -(x - 0.3f));
    return unite(speaker, wave);
  });
  shape("icon_music", [](float x, float y) {
    float heads = unite(circle(x, y, -0.42f, -0.5f, 0.26f), circle(x, y, 0.46f, -0.38f, 0.26f));
    float stems =
        unite(segment(x, y, -0.2f, -0.5f, -0.2f, 0.6f, 0.07f), segment(x, y, 0.68f, -0.38f, 0.68f, 0.72f, 0.07f));
    return unite(unite(heads, stems), segment(x, y, -0.2f, 0.6f, 0.68f, 0.72f, 0.13f));
  });
  shape("icon_vibrate", [](float x, float y) {
    float phone = cut(box(x, y, 0, 0, 0.32f, 0.7f) - 0.08f, box(x, y, 0, 0.05f, 0.2f, 0.5f));
    float left =
        unite(segment(x, y, -0.6f, -0.35f, -0.6f, 0.35f, 0.06f), segment(x, y, -0.8f, -0.2f, -0.8f, 0.2f, 0.06f));
    float right = unite(segment(x, y, 0.6f, -0.35f, 0.6f, 0.35f, 0.06f), segment(x, y, 0.8f, -0.2f, 0.8f, 0.2f, 0.06f));
    return unite(phone, unite(left, right));
  });
  // A ball with speed lines behind it.
  shape("icon_motion", [](float x, float y) {
    float lines = segment(x, y, -0.85f, 0.0f, -0.2f, 0.0f, 0.08f);
    lines = unite(lines, segment(x, y, -0.7f, 0.38f, -0.15f, 0.38f, 0.08f));
    lines = unite(lines, segment(x, y, -0.7f, -0.38f, -0.15f, -0.38f, 0.08f));
    return unite(lines, circle(x, y, 0.4f, 0.0f, 0.42f));
  });
  shape("icon_off", [](float x, float y) { return segment(x, y, -0.8f, 0.8f, 0.8f, -0.8f, 0.12f); });
  shape("icon_play", [](float x, float y) { return play(x, y, 1.2f); });
  shape("icon_calendar", [](float x, float y) {
    // The window is cut from the page before the day's mark is added; the other way round the cut
    // would remove the mark.
    float page = cut(box(x, y, 0, -0.1f, 0.75f, 0.7f) - 0.08f, box(x, y, 0, -0.22f, 0.6f, 0.46f));
    float rings = unite(box(x, y, -0.4f, 0.68f, 0.08f, 0.2f), box(x, y, 0.4f, 0.68f, 0.08f, 0.2f));
    float day = box(x, y, -0.18f, -0.3f, 0.16f, 0.14f);
    return unite(unite(page, rings), day);
  });
  shape("icon_check", [](float x, float y) {
    return unite(segment(x, y, -0.7f, 0.0f, -0.2f, -0.5f, 0.16f), segment(x, y, -0.2f, -0.5f, 0.75f, 0.55f, 0.16f));
  });
  shape("icon_crown", [](float x, float y) {
    return polygon(x, y,
                   {{-0.85f, -0.55f},
                    {-0.85f, 0.45f},
                    {-0.45f, 0.0f},
                    {0.0f, 0.7f},
                    {0.45f, 0.0f},
                    {0.85f, 0.45f},
                    {0.85f, -0.55f}});
  });
  shape("icon_noads", [](float x, float y) {
    float tv = cut(box(x, y, 0, 0, 0.8f, 0.55f) - 0.12f, box(x, y, 0, 0, 0.62f, 0.38f));
    return unite(tv, segment(x, y, -0.85f, -0.75f, 0.85f, 0.75f, 0.1f));
  });
  shape("icon_infinite", [](float x, float y) {
    // The rings reach 0.46 from centres at 0.42 on either side, so they overlap by 0.08 in the
    // middle and read as one line.
    return unite(std::fabs(circle(x, y, -0.42f, 0, 0.36f)) - 0.1f, std::fabs(circle(x, y, 0.42f, 0, 0.36f)) - 0.1f);
  });
  shape("icon_gift", [](float x, float y) {
    float boxes = unite(box(x, y, 0, -0.3f, 0.72f, 0.5f) - 0.06f, box(x, y, 0, 0.32f, 0.82f, 0.14f) - 0.04f);
    // The ribbon is a gap through box and lid; the bow joins afterwards and stays whole.
    boxes = cut(boxes, box(x, y, 0, -0.05f, 0.1f, 0.9f));
    float bow = unite(circle(x, y, -0.28f, 0.62f, 0.2f), circle(x, y, 0.28f, 0.62f, 0.2f));
    return unite(boxes, bow);
  });
  shape("burst", [](float x, float y) { return rays(x, y, 0.0f); });
  // Half a step is 15 degrees, so these rays point between those of "burst".
  shape("burst2", [](float x, float y) { return rays(x, y, 0.5f); });
  // A hand pointing up, the fingertip at the top: where a finger drags; and its dark rim, which
  // keeps it seen over white rings.
  shape("icon_finger", hand);
  // The same hand grown by 0.09 all round; the fingertip then ends at 0.95.
  shape("icon_finger_rim", [](float x, float y) { return hand(x, y) - 0.09f; });
  // A rounded frame for a highlighted cell.
  shape("frame", [](float x, float y) { return std::fabs(box(x, y, 0, 0, 0.84f, 0.84f) - 0.1f) - 0.045f; });
}

}  // namespace GameScene
