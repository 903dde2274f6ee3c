/*
 * Supplies the widget builders in layers: a few primitives make a placed or stretched object and
 * add an image or a text to it, and the labels, buttons, cards and bars combine them. Objects are
 * made in the current world, except those of the two template builders, which go into the
 * templates world. A builder returns the object or component it made, so the caller can go on to
 * fill it or hang children on it.
 */
#include "scene/UiBuild.h"

#include <algorithm>

#include "platform/Widgets.h"
#include "platform/World.h"
#include "ui/Celebration.h"
#include "ui/LocalizedText.h"

namespace GameScene::widgets {

namespace {
// An object of `world` with a rectangle anchored at one point of its parent.
GameObject* anchored(engine::World& world, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                     Vec2 pivot) {
  // The world is a parameter so that live and template nodes share one placement path.
  GameObject* g = world.Create(name, parent);
  g->AddComponent<engine::RectTransform>()->Place(anchor, pos, size, pivot);
  return g;
}
}  // namespace

GameObject* node(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
  return anchored(engine::World::Current(), name, parent, anchor, pos, size, pivot);
}

GameObject* panel(const char* name, GameObject* parent, bool shown) {
  GameObject* g = engine::World::Current().Create(name, parent);
  g->AddComponent<engine::RectTransform>()->Fill();
  g->SetActive(shown);
  return g;
}

// Adds an Image on each call and doesn't look for one already there, so call it once per object.
// `blocks` decides whether the image catches taps; it defaults to true, so decoration has to pass
// false.
engine::Image* paint(GameObject* g, const char* sprite, Color color, float radius, bool blocks) {
  auto* img = g->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->color = color;
  img->cornerRadius = radius;
  img->raycastTarget = blocks;
  return img;
}

// Make it before the box it shades: later siblings lie in front, and a shade made last would cover
// the box and take its taps.
GameObject* dim(GameObject* parent) {
  GameObject* g = panel("dim", parent, true);
  paint(g, "", kDim);
  return g;
}

engine::Text* write(GameObject* g, const std::string& text, int size, bool bold, Color color) {
  auto* t = g->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->bold = bold;
  t->color = color;
  return t;
}

GameObject* label(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, const char* key, int fontSize,
                  bool bold, Color color) {
  GameObject* g = node(name, parent, anchor, pos, size);
  write(g, "", fontSize, bold, color);
  // With a null or empty key no LocalizedText is added, and the label stays blank until other code
  // writes to its Text.
  if (key && *key) g->AddComponent<LocalizedText>()->key = key;
  return g;
}

GameObject* value(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize, Color color,
                  const std::string& text) {
  GameObject* g = node(name, parent, anchor, pos, size);
  write(g, text, fontSize, true, color);
  return g;
}

GameObject* icon(const char* name, GameObject* parent, Vec2 pos, float size, const char* sprite, Color color) {
  GameObject* g = node(name, parent, {0.5f, 0.5f}, pos, {size, size});
  paint(g, sprite, color, 0, false);
  return g;
}

// The Celebration component sits on `parent` and not on the burst, because the burst itself starts
// inactive.
Celebration* celebration(GameObject* parent, const char* burstName, Vec2 pos, float size) {
  GameObject* burst = node(burstName, parent, {0.5f, 0.5f}, pos, {size, size});
  for (const char* rays : {"burst", "burst2"}) {
    GameObject* g = node(rays, burst, {0.5f, 0.5f}, {0, 0}, {size, size});
    // Alpha 0 keeps the rays invisible even once the burst is activated, until something raises
    // it. They also let taps through.
    paint(g, rays, {1.0f, 0.9f, 0.45f, 0}, 0, false);
  }
  burst->SetActive(false);
  auto* c = parent->AddComponent<Celebration>();
  c->burst = burst;
  return c;
}

GameObject* button(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                   std::function<void()> onClick, Vec2 pivot) {
  GameObject* g = node(name, parent, anchor, pos, size, pivot);
  // The corner radius follows the shorter side: a 560 by 180 button gets 63.
  paint(g, "rounded", color, std::min(size.x, size.y) * 0.35f);
  g->AddComponent<engine::Button>()->AddListener(std::move(onClick));
  return g;
}

// The button must be wider than 60 + iconRoom + trailing, or the caption's width drops to zero or
// below.
GameObject* wideButton(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                       const char* key, const char* sprite, std::function<void()> onClick, float trailing) {
  GameObject* b = button(name, parent, anchor, pos, size, color, std::move(onClick));
  // The caption keeps clear of the icon (and of a count), so a long one wraps or shrinks beside it.
  const float iconRoom = sprite ? size.y * 0.5f + 80.0f : 0.0f;
  // Half the difference of the two reserved widths shifts the caption's centre, so each side loses
  // just its own room. For a 600 by 160 button with an icon, iconRoom is 160 and the caption runs
  // from -110 to 270 about the centre; a trailing of 100 moves only the right end, to 170. The
  // icon covers -260 to -180.
  label("text", b, {0.5f, 0.5f}, {(iconRoom - trailing) * 0.5f, 0}, {size.x - 60 - iconRoom - trailing, size.y - 16},
        key, 58);
  if (sprite) icon("icon", b, {-size.x * 0.5f + 80, 0}, size.y * 0.5f, sprite);
  return b;
}

// `pos` is the circle's centre, measured from the parent's bottom centre. The caption hangs 8 to
// 64 units below the circle, so pos.y must be at least 139 for it to stay inside the parent.
GameObject* roundButton(const char* name, GameObject* parent, Vec2 pos, const char* sprite, const char* key,
                        std::function<void()> onClick, Color color) {
  GameObject* b = node(name, parent, {0.5f, 0.0f}, pos, {150, 150});
  paint(b, "circle", color);
  b->AddComponent<engine::Button>()->AddListener(std::move(onClick));
  icon("icon", b, {0, 0}, 84, sprite);
  // No wider than the space between two such buttons, so neighbours' captions never touch.
  label("caption", b, {0.5f, 0.0f}, {0, -36}, {192, 56}, key, 36, true, kSoft);
  return b;
}

GameObject* closeButton(GameObject* parent, const char* name, std::function<void()> onClick) {
  // Anchor and pivot are both the top-right corner, so the button takes up the 140 units next to
  // the right edge. titleWidth() reserves 150 on each side for this; change the two together.
  GameObject* b = node(name, parent, {1, 1}, {-30, -30}, {110, 110}, {1, 1});
  paint(b, "circle", {1, 1, 1, 0.14f});
  b->AddComponent<engine::Button>()->AddListener(std::move(onClick));
  icon("icon", b, {0, 0}, 56, "icon_close");
  return b;
}

// The card's image blocks taps, so a tap on its empty area doesn't fall through to the shade
// behind it.
GameObject* card(const char* name, GameObject* parent, Vec2 size, Vec2 pos) {
  GameObject* g = node(name, parent, {0.5f, 0.5f}, pos, size);
  paint(g, "rounded", kCard, 56);
  return g;
}

GameObject* tnode(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
  return anchored(engine::World::Templates(), name, parent, anchor, pos, size, pivot);
}

GameObject* tfill(const char* name, GameObject* parent, float inset) {
  GameObject* g = engine::World::Templates().Create(name, parent);
  // The second and fourth insets are 0.6 of the given one: an inset of 20 passes 20, 12, 20, 12.
  g->AddComponent<engine::RectTransform>()->Fill(inset, inset * 0.6f, inset, inset * 0.6f);
  return g;
}

engine::Text* ttext(GameObject* g, int size, bool bold, Color color, engine::TextAnchor align) {
  engine::Text* t = write(g, "", size, bold, color);
  t->alignment = align;
  return t;
}

// Neither image takes taps, so a bar can lie on a button without swallowing its clicks.
GameObject* bar(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color fill,
                GameObject** filled) {
  GameObject* track = node(name, parent, anchor, pos, size);
  paint(track, "rounded", {0, 0, 0, 0.22f}, size.y * 0.5f, false);
  GameObject* f = panel("fill", track, true);
  // The fill keeps the track's full size and the same corner radius, half the height. Progress is
  // shown through fillAmount, not by resizing the object.
  engine::Image* img = paint(f, "rounded", fill, size.y * 0.5f, false);
  img->filled = true;
  img->fillMethod = engine::Image::FillMethod::Horizontal;
  img->fillAmount = 0;
  // `filled` may be null when the caller has no need to move the bar, which then stays empty.
  if (filled) *filled = f;
  return track;
}

}  // namespace GameScene::widgets
