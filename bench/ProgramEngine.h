// The engine a benchmark program runs on: one for the whole program, as the game has, so that a
// benchmark's runs find what the runs before them left (templates, pictures, a warm heap), as the
// game's later levels do.
#pragma once
#include "platform/Engine.h"

namespace bench {

// Made at the first call and never destroyed: the program's exit takes it.
inline engine::Engine& ProgramEngine() {
  static engine::Engine* engine = new engine::Engine;
  return *engine;
}

}  // namespace bench
