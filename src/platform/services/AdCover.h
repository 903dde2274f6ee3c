// What a player sees while an ad covers the game: a dark full-screen panel, the video's progress
// bar and a close control ("AdCloseButton"). Put it on its own canvas above every screen.
#pragma once
#include "platform/services/OverlayView.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace engine::services {

class AdCoverView : public OverlayView<AdCoverView> {
 public:
  AdCoverView() = default;
  AdCoverView(const AdCoverView& o) : OverlayView(o) {}
  void Awake() override;
  void Update() override;

 private:
  GameObject* bar_ = nullptr;
  Image* barFill_ = nullptr;
};

}  // namespace engine::services
