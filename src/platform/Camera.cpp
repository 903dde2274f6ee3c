/*
 * Claims Camera::main on enable, untagged cameras only when it is empty, and releases it on
 * disable.
 */
#include "platform/Camera.h"

#include "platform/GameObject.h"

namespace engine {

void Camera::OnEnable() {
  if (gameObject()->tag == "MainCamera" || !main) main = this;
}

void Camera::OnDisable() {
  if (main == this) main = nullptr;
}

}  // namespace engine
