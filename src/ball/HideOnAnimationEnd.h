// Removes a pop-up once its animation has run to the end.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Effects.h"

class HideOnAnimationEnd : public engine::ComponentT<HideOnAnimationEnd> {
 public:
  engine::Weak<engine::Animation> anim;
  std::string clipName;
  bool seenPlaying = false;

  void Start() override;
  void Update() override;
};
