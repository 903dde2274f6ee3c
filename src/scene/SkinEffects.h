// The nine effects of each skin, in its own colours and pieces: bursts, trails, the splash
// mark, the revive shield, the win and the glass break.
#pragma once

namespace engine {
class GameObject;
}

namespace GameScene::SkinEffects {
struct Set {
  engine::GameObject *smallBurst, *largeBurst, *feverTrail, *superTrail, *splashMark, *endEffect, *reviveShield,
      *winEffect, *glassBreak;
};
// Skin id's effects: the spawned ones are templates made once a process; the trails and the
// shield live on the ball, made under `holder` (hidden) with each scene.
Set For(int id, engine::GameObject* holder);
}  // namespace GameScene::SkinEffects
