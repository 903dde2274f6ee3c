/*
 * A tagged camera takes the main slot whenever it is enabled, an untagged one only if the slot is
 * empty; disabling the holder empties it without choosing a successor.
 */
#include "platform/Camera.h"

#include "platform/GameObject.h"

namespace engine {

void Camera::OnEnable() {
  Camera*& main = Engine::Running().view().mainCamera;
  if (gameObject()->tag == "MainCamera" || !main) main = this;
}

void Camera::OnDisable() {
  Camera*& main = Engine::Running().view().mainCamera;
  if (main == this) main = nullptr;
}

}  // namespace engine
