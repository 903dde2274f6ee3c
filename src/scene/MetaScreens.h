// The meta-game screens of the game scene: the stamina timer and resource box, the hell box
// with its stage list, and the daily login page.
#pragma once

namespace engine {
class GameObject;
}
class UiController;

namespace GameScene {
// The stamina refill timer on an object that stays awake through play, over the main
// screen's stamina counter.
void BuildStaminaTimer(UiController& u, engine::GameObject* holder);
// The resource box (a second-level box of three cells by kind).
void BuildResourceBox(UiController& u, engine::GameObject* secondLevelBoxes);
// The hell box: tickets, the stage list "HellStage", a video for more tickets.
void BuildHellBox(UiController& u, engine::GameObject* canvas);
// The login check with the seven-day page "7day" over the main screen, and the main screen's
// control that opens the page.
void BuildSevenDay(engine::GameObject* canvas, engine::GameObject* mainScreen);
// The login offer "AnChanceToGetRevive" of three revive money for a video, under the login host.
void BuildChanceOffer(engine::GameObject* loginHost);
// The shop page "bg-2" of the shop-and-skins box (the switcher), its entries, the purchase manager.
void BuildShopPage(UiController& u, engine::GameObject* switcher);
// The time-limited offer's box and the main screen's button that opens it.
void BuildGiftOffer(UiController& u, engine::GameObject* canvas, engine::GameObject* mainScreen);
// The debug overlay's buttons that open the resource box.
void BuildDeveloperTools(engine::GameObject* canvas);
}  // namespace GameScene
