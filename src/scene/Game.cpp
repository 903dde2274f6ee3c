/*
 * Connects the profile to the scene's links and purchases to the shop.
 */
#include "scene/Game.h"

Game::Game() {
  profile.listener = &scene;
  purchases.catalog = &shop;
}

// Members are destroyed in reverse order, so `scene` goes before `profile`, which must not keep
// pointing at it.
Game::~Game() { profile.listener = nullptr; }
