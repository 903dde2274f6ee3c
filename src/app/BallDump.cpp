#include "app/BallDump.h"

#include "app/StateDump.h"
#include "ball/BallController.h"
#include "ball/BallHeat.h"
#include "ball/ComboCount.h"
#include "ball/ScreenFlash.h"
#include "platform/physics/Physics.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"

void RegisterBallDump(StateDump& dump) {
  dump.AddSection("ball", [] {
    BallController* ball = BallController::Instance();
    if (!ball) return StateDump::Json(nullptr);
    StateDump::Json j = StateDump::Json::object();
    const engine::Vec3 p = ball->gameObject()->position();
    j["position"] = {p.x, p.y, p.z};
    engine::Vec3 v{};
    if (engine::Rigidbody* rb = ball->body()) v = rb->velocity;
    j["velocity"] = {v.x, v.y, v.z};
    j["currentPlayformId"] = ball->nextLayerIndex;
    j["scoreInRow"] = ball->combo;
    j["score"] = RunState::Current().score;
    j["isActive"] = ball->inPlay;
    j["shield"] = ball->shieldShown();
    j["isInBoost"] = ball->inBoost;
    j["flashTime"] = ball->flashTime;
    // Which combo trail is out (none, fever, super) and how far it has grown.
    auto out = [&](size_t i) {
      return i < ball->skinEffectList.size() && ball->skinEffectList[i] && ball->skinEffectList[i]->activeInHierarchy();
    };
    j["trail"] = out(3) ? "super" : out(2) ? "fever" : "none";
    j["trailGrowth"] = BallController::TrailGrowth(ball->combo, Profile::Current().currentLevel);
    // How hot the ball looks (super: the next deadly segment breaks), the count beside it (0:
    // hidden) and whether a smash flashes the screen now.
    const BallHeat* heat = ball->heat.get();
    j["heat"] = BallHeat::Name(heat ? heat->level() : BallHeat::kPlain);
    const ComboCount* count = ball->comboCount.get();
    j["comboShown"] = count ? count->shown() : 0;
    const ScreenFlash* flash = ball->smashFlash.get();
    j["smashFlash"] = flash && flash->flashing();
    return j;
  });
}
