#include "scene/Game.h"

Game::Game() { profile.listener = &scene; }

Game::~Game() { profile.listener = nullptr; }
