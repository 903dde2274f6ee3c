#include "scene/CameraScene.h"

#include "platform/Camera.h"
#include "platform/World.h"

namespace GameScene {

void BuildCamera() {
  engine::GameObject* cam = engine::World::Current().Create("Main Camera");
  cam->tag = "MainCamera";
  cam->localPosition = {0, 0, -50};
  cam->AddComponent<engine::Camera>();
}

}  // namespace GameScene
