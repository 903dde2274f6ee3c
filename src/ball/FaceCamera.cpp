/*
 * Copies the main camera's world rotation in LateUpdate, after the frame's Update calls.
 */
#include "ball/FaceCamera.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

void FaceCamera::LateUpdate() {
  if (engine::Camera* cam = engine::Camera::main()) gameObject()->SetRotation(cam->gameObject()->rotation());
}
