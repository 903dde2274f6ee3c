// A fresh engine and a fresh game for each test: the game's profile, run state and tables.
// A fixture built on it puts what it adds in Prepare and Finish, so StartOver can give a table
// of cases a fresh start each, as a new test would have.
#pragma once
#include <memory>

#include "platform/World.h"
#include "scene/Game.h"
#include "support/EngineFixture.h"

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    game = std::make_unique<Game>();
    Prepare();
  }
  void TearDown() override {
    Finish();
    endGame();
    EngineFixture::TearDown();
  }
  // What a fixture adds to each start, and takes away at each end.
  virtual void Prepare() {}
  virtual void Finish() {}

  // Everything afresh, as for a new test: engine, store, game and what the fixture prepares.
  void StartOver() {
    Finish();
    endGame();
    EngineFixture::TearDown();
    EngineFixture::SetUp();
    game = std::make_unique<Game>();
    Prepare();
  }
  // A new launch of the program over the same store: the scene and the game go and a fresh game
  // comes; the store, the clocks and the log stay.
  void FreshGame() {
    endGame();
    game = std::make_unique<Game>();
  }

  std::unique_ptr<Game> game;

 private:
  // The scene goes while the game it was wired to still stands (a load registers the scene of
  // the game then standing).
  void endGame() {
    engine::World::Current().Clear();
    game.reset();
  }
};
