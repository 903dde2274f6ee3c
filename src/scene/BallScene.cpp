#include "scene/BallScene.h"

#include "ball/mc.h"
#include "platform/World.h"
#include "tower/Base.h"

namespace GameScene {

void BuildBall(Base* base) {
  engine::GameObject* ball = engine::World::Current().Create("ball");
  ball->tag = "mc";
  ball->AddComponent<mc>();
}

}  // namespace GameScene
