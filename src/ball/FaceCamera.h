// Keeps a flat glow turned to the main camera, whatever its parents do.
#pragma once
#include "platform/Component.h"

class FaceCamera : public engine::ComponentT<FaceCamera> {
 public:
  void LateUpdate() override;
};
