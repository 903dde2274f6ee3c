#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace engine {

namespace {
std::vector<Canvas*>& liveCanvases() { return Engine::Running().widgets().canvases; }
// Awake scroll views: a press asks for them, and a scene with a tall tower is thousands of objects.
std::vector<ScrollRect*>& liveScrolls() { return Engine::Running().widgets().scrolls; }
}  // namespace

void Canvas::Awake() { liveCanvases().push_back(this); }
void Canvas::OnDestroy() { std::erase(liveCanvases(), this); }

std::vector<Canvas*> Canvas::Shown() {
  std::vector<Canvas*> out;
  for (Canvas* c : liveCanvases()) {
    const GameObject* o = c->gameObject();
    if (!c->destroyed() && o && !o->pendingDestroy() && o->activeInHierarchy()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->gameObject()->id() < b->gameObject()->id(); });
  return out;
}

float CanvasScaler::ScaleFactor(int screenW, int screenH) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(float(screenW) / referenceResolution.x, float(screenH) / referenceResolution.y);
  float lw = std::log2(float(screenW) / referenceResolution.x);
  float lh = std::log2(float(screenH) / referenceResolution.y);
  return std::pow(2.0f, Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

void LayoutGroup::Arrange() {
  const int cols = std::max(1, columns);
  int i = 0;
  for (GameObject* child : gameObject()->children()) {
    if (!child->activeSelf() || child->pendingDestroy()) continue;
    auto* r = child->GetComponent<RectTransform>();
    if (!r) continue;
    const int col = i % cols, row = i / cols;
    r->anchorMin = r->anchorMax = {0.5f, 1.0f};
    r->pivot = {0.5f, 1.0f};
    r->sizeDelta = cellSize;
    r->anchoredPosition = {(float(col) - float(cols - 1) * 0.5f) * (cellSize.x + spacing.x),
                           -(paddingTop + float(row) * (cellSize.y + spacing.y))};
    ++i;
  }
  if (!fitHeight) return;
  if (auto* own = gameObject()->GetComponent<RectTransform>()) {
    const int rows = (i + cols - 1) / cols;
    own->sizeDelta.y = paddingTop + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
  }
}

void Button::Click() {
  auto copy = listeners_;
  for (auto& f : copy)
    if (f) f();
}

namespace {
// The rectangle in canvas units (y up, origin bottom-left of the canvas) and the canvas scale.
bool canvasRect(const GameObject* g, Rect& out, float& scale) {
  if (!g) return false;
  if (g->GetComponent<Canvas>() && (!g->parent() || !g->parent()->GetComponent<RectTransform>())) {
    const Screen& screen = Screen::Current();
    scale = 1.0f;
    if (auto* s = g->GetComponent<CanvasScaler>()) scale = s->ScaleFactor(screen.width, screen.height);
    out = {0, 0, float(screen.width) / scale, float(screen.height) / scale};
    return true;
  }
  Rect parent;
  if (!canvasRect(g->parent(), parent, scale)) return false;
  auto* rt = g->GetComponent<RectTransform>();
  if (!rt) {
    out = parent;
    return true;
  }
  float a0x = parent.x + rt->anchorMin.x * parent.width, a0y = parent.y + rt->anchorMin.y * parent.height;
  float a1x = parent.x + rt->anchorMax.x * parent.width, a1y = parent.y + rt->anchorMax.y * parent.height;
  float w = (a1x - a0x) + rt->sizeDelta.x, h = (a1y - a0y) + rt->sizeDelta.y;
  // The local position shifts a widget from its anchored place (a flying icon, a shake).
  float px = a0x + (a1x - a0x) * rt->pivot.x + rt->anchoredPosition.x + g->localPosition().x;
  float py = a0y + (a1y - a0y) * rt->pivot.y + rt->anchoredPosition.y + g->localPosition().y;
  w *= g->localScale().x;
  h *= g->localScale().y;
  out = {px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
  return true;
}

bool contains(const GameObject* g, Vec2 p) {
  Rect r = ScreenRectOf(g);
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Canvas units per screen pixel where a widget lies.
float unitsPerPixel(const GameObject* g) {
  Rect r;
  float scale = 1.0f;
  if (!canvasRect(g, r, scale) || scale <= 0) return 1.0f;
  return 1.0f / scale;
}

// The scroll view a touch at this point would drag: the last shown one under it.
ScrollRect* scrollAt(Vec2 p) {
  // In creation order, as a search of the world lists them.
  std::vector<ScrollRect*> shown;
  for (ScrollRect* s : liveScrolls()) {
    const GameObject* o = s->gameObject();
    if (!s->destroyed() && o && !o->pendingDestroy() && o->activeInHierarchy()) shown.push_back(s);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](ScrollRect* a, ScrollRect* b) { return a->gameObject()->id() < b->gameObject()->id(); });
  ScrollRect* best = nullptr;
  for (ScrollRect* s : shown)
    if (s->enabled() && s->vertical && s->content && contains(s->gameObject(), p)) best = s;
  return best;
}

// A touch that moves further than this (canvas units) is a drag, not a tap.
constexpr float kDragStart = 24.0f;

// Later widgets draw over earlier ones, so the last hit wins. A picture that is not part of a
// button blocks what lies under it, as an opaque panel would; a picture inside a button is the button.
// `touched` tells whether anything of the canvas takes the point, a button or a blocking picture.
void hitWalk(GameObject* g, Vec2 p, Button*& best, Button* enclosing, bool& touched) {
  if (!g->activeInHierarchy()) return;
  if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable) return;
  if (auto* b = g->GetComponent<Button>(); b && b->enabled()) {
    enclosing = b->interactable ? b : nullptr;
    if (contains(g, p)) best = enclosing, touched = true;
  } else if (auto* img = g->GetComponent<Image>(); img && img->raycastTarget && img->enabled() && g->parent()) {
    if (contains(g, p)) best = enclosing, touched = true;
  }
  for (auto* ch : g->children()) hitWalk(ch, p, best, enclosing, touched);
}
}  // namespace

Rect ScreenRectOf(const GameObject* widget) {
  Rect r;
  float scale = 1.0f;
  if (!canvasRect(widget, r, scale)) return {};
  // Canvas units to pixels, flipping y so the origin is the top-left corner.
  return {r.x * scale, float(Screen::Current().height) - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

Vec2 CanvasCentreOf(const GameObject* widget) {
  Rect r;
  float scale = 1.0f;
  if (!canvasRect(widget, r, scale)) return {};
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

Button* ButtonAt(Vec2 p) {
  Button* best = nullptr;
  std::vector<Canvas*> canvases = Canvas::Shown();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) {
    GameObject* root = c->gameObject();
    if (root->parent() && root->parent()->GetComponent<RectTransform>()) continue;  // nested canvas
    Button* hit = nullptr;
    bool touched = false;
    hitWalk(root, p, hit, nullptr, touched);
    // A canvas above takes the point from the ones below, also where it only blocks (an ad's cover).
    if (touched) best = hit;
  }
  return best;
}

void EventSystem::hold(Button* b) {
  if (Button* old = pressed_.get()) old->pressed_ = false;
  pressed_.reset(b);
  if (b) b->pressed_ = true;
}

bool EventSystem::pointerOverUI() { return Engine::Running().widgets().pointerOverUI; }

void EventSystem::Update() {
  // By index: a listener may feed the pointer, which would grow the list under an iterator.
  const std::vector<PointerEvent>& events = Input::pointerEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    const PointerEvent e = events[i];
    if (e.type == PointerEvent::Type::Press) {
      Button* b = ButtonAt(e.position);
      hold(b);
      ScrollRect* s = scrollAt(e.position);
      scroll_.reset(s);
      if (s) s->StopMovement();
      pressAt_ = lastAt_ = e.position;
      Engine::Running().widgets().pointerOverUI = b != nullptr || s != nullptr;
    } else if (e.type == PointerEvent::Type::Move) {
      drag(e.position);
    } else if (e.type == PointerEvent::Type::Release) {
      drag(e.position);
      if (ScrollRect* s = scroll_.get(); s && s->dragging_) {
        s->dragging_ = false;
        const float dt = Time::unscaledDeltaTime;
        if (s->dragMoved_ != 0 && dt > 0) s->velocity.y = s->dragMoved_ / dt;
        s->dragMoved_ = 0;
      }
      scroll_.reset(nullptr);
      Button* b = ButtonAt(e.position);
      Button* p = pressed_.get();
      hold(nullptr);
      Engine::Running().widgets().pointerOverUI = false;
      if (p && b == p) p->Click();
    }
  }
}

void EventSystem::drag(Vec2 at) {
  ScrollRect* s = scroll_.get();
  if (!s) return;
  const float k = unitsPerPixel(s->gameObject());
  if (!s->dragging_ && std::fabs(at.y - pressAt_.y) * k > kDragStart) {
    s->dragging_ = true;
    hold(nullptr);       // the touch scrolls: no click at its end
    lastAt_ = pressAt_;  // and the list follows the finger from where it went down
  }
  if (s->dragging_) {
    // Screen y grows downwards: a finger going up shows what lies further down.
    const float d = (lastAt_.y - at.y) * k;
    s->ScrollBy(d);
    s->dragMoved_ += d;
  }
  lastAt_ = at;
}

void ScrollRect::Awake() { liveScrolls().push_back(this); }
void ScrollRect::OnDestroy() { std::erase(liveScrolls(), this); }

float ScrollRect::Offset() const {
  auto* r = content ? content->GetComponent<RectTransform>() : nullptr;
  return r ? r->anchoredPosition.y : 0.0f;
}

float ScrollRect::MaxOffset() const {
  Rect view, list;
  float scale = 1.0f;
  if (!content || !canvasRect(gameObject(), view, scale) || !canvasRect(content, list, scale)) return 0.0f;
  return std::max(0.0f, list.height - view.height);
}

void ScrollRect::ScrollBy(float delta) {
  auto* r = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!r) return;
  r->anchoredPosition.y = std::clamp(r->anchoredPosition.y + delta, 0.0f, MaxOffset());
}

void ScrollRect::LateUpdate() {
  auto* r = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!r) return;
  const float dt = Time::unscaledDeltaTime;
  if (dragging_) {
    if (dt > 0) velocity.y = dragMoved_ / dt;
    dragMoved_ = 0;
  } else if (velocity.y != 0 && dt > 0) {
    ScrollBy(velocity.y * dt);
    velocity.y *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity.y) < 1.0f) velocity.y = 0;
  }
  const float held = std::clamp(r->anchoredPosition.y, 0.0f, MaxOffset());
  if (held != r->anchoredPosition.y) {
    r->anchoredPosition.y = held;
    velocity.y = 0;
  }
}

}  // namespace engine
