// The skins' scene content: the ball's twenty models and the bat with their effects, the
// scene effects by level kind, the shop and skins page switcher with the skins page, and the
// presentation and trial boxes.
#pragma once

namespace engine {
class GameObject;
}
class BallController;
class UiController;

namespace GameScene {
// The models under the ball ("SkinsList"), each with its nine effects, and the bat.
void BuildSkinModels(engine::GameObject* ball, BallController& m);
// The scene effects spawned at the ball: pick-ups and power-ups, and the end and random
// effects of each level kind.
void BuildBallEffects(BallController& m);
// The front and back scenery of each level kind, riding with the camera.
void BuildLevelScenery(BallController& m, engine::GameObject* camera);
// The second-level box the shop and the skins page share ("ShopShowControll"), with both pages.
void BuildShopAndSkins(UiController& u, engine::GameObject* secondLevelBoxes);
// The presentation of a locked skin ("skinShowBox") and the trial offer ("skinChanceBox").
void BuildSkinBoxes(UiController& u, engine::GameObject* canvas);
}  // namespace GameScene
