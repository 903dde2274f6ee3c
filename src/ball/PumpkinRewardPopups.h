// The pumpkin-reward pop-ups: a picture per reward kind, at most three at a time.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class PumpkinRewardPopups : public engine::ComponentT<PumpkinRewardPopups> {
 public:
  engine::GameObject* popupTemplate = nullptr;  // a template with an Image
  std::vector<engine::ObjectRef> popups;
  std::vector<std::string> sprites;  // boost, flash, spirit, revivemoney, frank, lihua, vampire

  void Add(const std::string& spriteName);
  void Remove(engine::GameObject* popup);
  // The picture slot of a reward name; unknown names show the fireworks picture.
  static int SpriteIndex(const std::string& spriteName);
};
