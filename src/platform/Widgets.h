// UI widgets: rectangle layout with anchors, canvas and its scaler, text, image, button, scroll view.
// Layout units are the canvas's; y grows upwards and anchors (0,0) mean bottom-left.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class GameObject;
class Canvas;
class ScrollRect;

// What one engine's widgets share: the canvases and scroll views that are awake, and whether the
// pointer went down on a widget. The widgets use the running engine's.
struct WidgetState {
  std::vector<Canvas*> canvases;  // in the order they woke
  std::vector<ScrollRect*> scrolls;
  bool pointerOverUI = false;
};

class RectTransform : public DataComponentT<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // Stretches to fill the parent, with insets.
  void Fill(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
  }
  // Pinned to one anchor point of the parent, at `pos` from it, `size` big.
  RectTransform* Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f}) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = pos;
    sizeDelta = size;
    return this;
  }
};

class Canvas : public DataComponentT<Canvas> {
 public:
  int sortingOrder = 0;
  // The canvases of the live scene whose objects are shown, in the order the objects were made:
  // what a scan of the scene for canvases finds, without the scan (pointer hits and drawing ask
  // for them often; a tall tower has thousands of objects). A canvas counts from its Awake on.
  static std::vector<Canvas*> Shown();
  void Awake() override;
  void OnDestroy() override;
};

class CanvasScaler : public DataComponentT<CanvasScaler> {
 public:
  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // between the width's scale and the height's, by matchWidthOrHeight
    Expand,              // the largest scale at which the canvas still holds the reference both ways
  };
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height
  // Canvas units per screen pixel, inverted: screen pixels per canvas unit.
  float ScaleFactor(int screenW, int screenH) const;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public DataComponentT<Text> {
 public:
  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 40;
  bool bold = false;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  // A rim this wide (canvas units) in the shade the letters are not: dark letters get a light
  // rim, light ones a dark rim, so a label whose colour the game switches reads on any ground.
  float outline = 0;
  // Shrinks the letters (down to half their size, but not under 12 screen pixels) when the text
  // would not fit its box or a word would have to be cut, as longer languages need.
  bool bestFit = true;
};

class Image : public DataComponentT<Image> {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::string sprite;  // the name of a picture drawn in code
  Color color = Color::white();
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool filled = false;  // uses fillAmount
  bool raycastTarget = true;
  float cornerRadius = 0;  // canvas units
};

// Fades a subtree (its alpha multiplies every widget's below it); while not interactable,
// nothing below it takes a tap, as while a panel is still coming in.
class CanvasGroup : public DataComponentT<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
};

class Button : public DataComponentT<Button> {
 public:
  static constexpr float kPressedShade = 0.78f;  // how much darker a held button draws
  // Held down by a finger that went down on it (drawn darker, so every tap answers at once).
  bool pressed() const { return pressed_; }
  bool interactable = true;
  void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Calls every listener in the order added (a listener may change the list).
  void Click();

 private:
  friend class EventSystem;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

// A scroll view: its content is a child hanging from the view's top edge (pivot at its top),
// drawn only inside the view. A drag that starts over the view moves the content and, once it
// has gone further than a tap would, takes the touch from the button under it; let go, the
// content coasts to a stop. The content never leaves its bounds for longer than a frame.
class ScrollRect : public ComponentT<ScrollRect> {
 public:
  GameObject* content = nullptr;
  bool vertical = true;
  bool horizontal = false;
  Vec2 normalizedPosition{0, 1};
  Vec2 velocity{};                  // canvas units per second while coasting
  float decelerationRate = 0.135f;  // share of the speed left after a second of coasting
  bool dragging() const { return dragging_; }

  // How far the content lies scrolled down from its top position, and how far it can go.
  float Offset() const;
  float MaxOffset() const;
  // Moves the content by canvas units (positive shows what lies further down), within its bounds.
  void ScrollBy(float delta);
  void StopMovement() { velocity = {}; }
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class EventSystem;
  bool dragging_ = false;
  float dragMoved_ = 0;  // canvas units moved in this frame's drag
};

// Places its shown children in a grid from its top edge, row by row, as cells of one size:
// one column makes a vertical list. Arranged after every frame's updates and on demand.
class LayoutGroup : public ComponentT<LayoutGroup> {
 public:
  int columns = 1;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  float paddingTop = 0;
  // Also sets its own height to the rows it holds (a scroll view's content).
  bool fitHeight = false;

  void LateUpdate() override { Arrange(); }
  void Arrange();
};

// Where a widget lies on the screen, in pixels from the top-left corner.
Rect ScreenRectOf(const GameObject* widget);
// A widget's centre in its canvas's units (y up, from the bottom-left corner).
Vec2 CanvasCentreOf(const GameObject* widget);
// The topmost shown, interactable button under a screen point, or null.
Button* ButtonAt(Vec2 screenPoint);

// Turns pointer presses and releases over buttons into clicks, as a finger would.
class EventSystem : public ComponentT<EventSystem> {
 public:
  // The ad cover's close control is a button too.
  bool runsWhileCovered() const override { return true; }
  void Update() override;
  // True while the pointer went down on a widget (game input should ignore it).
  static bool pointerOverUI();

 private:
  void drag(Vec2 at);
  // The button a finger is on now (drawn pressed), or none.
  void hold(Button* b);
  Weak<Button> pressed_;
  Weak<ScrollRect> scroll_;  // the scroll view the held touch began over
  Vec2 pressAt_{}, lastAt_{};
};

}  // namespace engine
