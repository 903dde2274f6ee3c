// Small builders for the screens' widgets: anchored nodes, panels, labels, buttons, cards,
// and the palette the screens share (one accent a screen; white on dark glass).
#pragma once
#include <functional>
#include <string>

#include "platform/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
enum class TextAnchor;
}  // namespace engine
class Celebration;

namespace GameScene::widgets {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

inline const Color kMainAccent{1.0f, 0.42f, 0.24f, 1};
inline const Color kPlayAccent{1.0f, 0.78f, 0.2f, 1};
inline const Color kFailAccent{1.0f, 0.3f, 0.42f, 1};
inline const Color kWinAccent{0.25f, 0.82f, 0.45f, 1};
inline const Color kSettingsAccent{0.3f, 0.6f, 1.0f, 1};
inline const Color kHellAccent{0.9f, 0.2f, 0.15f, 1};
inline const Color kBoxAccent{0.62f, 0.42f, 1.0f, 1};
inline const Color kGlass{0.08f, 0.08f, 0.12f, 0.72f};
inline const Color kCard{0.13f, 0.13f, 0.19f, 0.96f};
// Full-screen pages are opaque: the renderer then draws nothing that lies under them.
inline const Color kPage{0.13f, 0.13f, 0.19f, 1};
inline const Color kDim{0, 0, 0, 0.55f};
inline const Color kWhite{1, 1, 1, 1};
inline const Color kSoft{1, 1, 1, 0.7f};

// An object with a rectangle anchored at one point of its parent.
GameObject* node(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
// An object that fills its parent.
GameObject* panel(const char* name, GameObject* parent, bool shown);
engine::Image* paint(GameObject* g, const char* sprite, Color color, float radius = 0, bool blocks = true);
// A full-screen shade that also keeps taps from reaching what lies below.
GameObject* dim(GameObject* parent);
engine::Text* write(GameObject* g, const std::string& text, int size, bool bold = false, Color color = kWhite);
// A label whose text comes from the localisation table each time it is shown.
GameObject* label(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, const char* key, int fontSize,
                  bool bold = true, Color color = kWhite);
// A number or a text filled by code.
GameObject* value(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize,
                  Color color = kWhite, const std::string& text = "");
GameObject* icon(const char* name, GameObject* parent, Vec2 pos, float size, const char* sprite, Color color = kWhite);
// A celebration on `parent` (which must stay shown while it plays): its burst of rays, hidden
// until played, centred at `pos` and `size` across. Made before its picture, so it lies behind.
Celebration* celebration(GameObject* parent, const char* burstName, Vec2 pos, float size);
GameObject* button(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                   std::function<void()> onClick, Vec2 pivot = {0.5f, 0.5f});
// A wide button with a localised caption and an optional icon on its left; `trailing` units at
// its right are kept clear of the caption for a count drawn there.
GameObject* wideButton(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                       const char* key, const char* sprite, std::function<void()> onClick, float trailing = 0);
// A round icon button with its caption underneath.
GameObject* roundButton(const char* name, GameObject* parent, Vec2 pos, const char* sprite, const char* key,
                        std::function<void()> onClick, Color color = kGlass);
// The widest a title of a card this wide may be and stay clear of the close control.
inline float titleWidth(float cardWidth) { return cardWidth - 2 * (110 + 40); }
// The round close control in a box's top-right corner.
GameObject* closeButton(GameObject* parent, const char* name, std::function<void()> onClick);
GameObject* card(const char* name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0});
// Widgets of templates (spawned by the game later): an anchored node, one that fills its parent
// with insets, and a text with its alignment.
GameObject* tnode(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
GameObject* tfill(const char* name, GameObject* parent, float inset);
engine::Text* ttext(GameObject* g, int size, bool bold, Color color, engine::TextAnchor align);
// A horizontal bar: a dark track and a filled image on top (returned through `filled`).
GameObject* bar(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color fill,
                GameObject** filled);
}  // namespace GameScene::widgets
