// What the views the services draw over the game share (the ad cover, the store's sheet): each
// sits on a canvas of its own above every screen, makes a full-screen panel when it wakes, shows
// it only while its service has something up, and keeps it up to date every frame, also while
// the game is covered.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::services {

// A widget under `parent`, pinned to one of its anchor points: at `pos` from it, `size` big.
GameObject* PlaceWidget(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos);
// A panel over the whole canvas, in one colour, under the view's object.
GameObject* MakeFullScreenPanel(const Component& view, const char* name, Color color);
// Shows or hides a panel; whether it is up.
bool ShowPanel(GameObject* panel, bool up);

template <class Derived>
class OverlayView : public ComponentT<Derived> {
 public:
  OverlayView() = default;
  // A copy (a template's) makes its own panel when it wakes.
  OverlayView(const OverlayView& o) : ComponentT<Derived>(o) {}
  bool runsWhileCovered() const override { return true; }

 protected:
  GameObject* MakePanel(const char* name, Color color) { return panel_ = MakeFullScreenPanel(*this, name, color); }
  bool ShowPanel(bool up) { return services::ShowPanel(panel_, up); }

 private:
  GameObject* panel_ = nullptr;
};

}  // namespace engine::services
