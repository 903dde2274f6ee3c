// What a player sees while an ad covers the game: a dark full-screen panel, the video's progress
// bar and a close control ("AdCloseButton"). Put it on its own canvas above every screen.
#pragma once
#include "platform/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace engine::services {

class AdCoverView : public ComponentT<AdCoverView> {
 public:
  AdCoverView() = default;
  AdCoverView(const AdCoverView& o) : ComponentT(o) {}
  bool runsWhileCovered() const override { return true; }
  void Awake() override;
  void Update() override;

 private:
  GameObject* panel_ = nullptr;
  GameObject* bar_ = nullptr;
  Image* barFill_ = nullptr;
};

}  // namespace engine::services
