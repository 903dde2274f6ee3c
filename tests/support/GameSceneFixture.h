// The shipped game scene in a test: the shipped data and a fresh game.
#pragma once
#include "ball/BallController.h"
#include "common/TimeFormats.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "profile/RunState.h"
#include "scene/GameScene.h"
#include "support/GameFixture.h"
#include "tower/TowerController.h"

class GameSceneFixture : public GameFixture {
 protected:
  void Prepare() override {
    engine::Resources::SetDataFolder(RINGFALL_DATA);
    engine::Log::SetEcho(false);
    engine::Prefs::SetInt("isFirstPlay", 0);
    // Today's login is counted already, so the daily grant stays out of tests about other things.
    engine::Prefs::SetString("lastrewards", TimeFormats::ProfileStampNow());
  }
  // Registers and loads the game scene, then runs its first frame.
  bool LoadGameScene() {
    GameScene::Register(*game);
    if (!engine::SceneManager::LoadNow(0)) return false;
    Frames(1);
    return true;
  }
  // The scene on a level (stored 0-based) with a game started on it; the tower's draws are
  // seeded, so a test sees the same tower every run.
  BallController* StartGameAt(int level) {
    engine::Prefs::SetInt("currentLevel", level);
    EXPECT_TRUE(LoadGameScene());
    engine::Random::InitState(7);
    if (TowerController* b = TowerController::Instance()) b->StartGame();
    BallController* ball = BallController::Instance();
    if (ball) ball->gameStarted = true;
    return ball;
  }
};
