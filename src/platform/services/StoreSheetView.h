// What a player sees while the sandbox store's purchase sheet is up: the game dimmed, and a
// sheet from the bottom edge with the product, its price, "Buy" ("StoreBuy") and "Cancel"
// ("StoreCancel"). The store puts it on its own canvas above every screen.
#pragma once
#include "platform/services/OverlayView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace engine::services {

class StoreSheetView : public OverlayView<StoreSheetView> {
 public:
  StoreSheetView() = default;
  StoreSheetView(const StoreSheetView& o) : OverlayView(o) {}
  void Awake() override;
  void Update() override;

 private:
  GameObject* buy_ = nullptr;
  GameObject* cancel_ = nullptr;
  GameObject* status_ = nullptr;
  Text* title_ = nullptr;
  Text* price_ = nullptr;
};

}  // namespace engine::services
