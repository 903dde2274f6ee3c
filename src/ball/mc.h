// The ball controller. Its class-wide fields outlive scene reloads; it also carries the
// profile setter through which every currency and purchase flag is changed and stored.
#pragma once
#include <string>

#include "common/Singletons.h"
#include "common/Types.h"
#include "platform/Component.h"
#include "platform/WallClock.h"

class mc : public engine::ComponentT<mc>, public SingletonManager<mc> {
 public:
  static inline int score = 0;
  static inline userstat stat = userstat::WAITTING;
  static inline userstat statbak = userstat::WAITTING;  // state saved while an ad or preview covers the game
  static inline engine::DateTime startTime{};           // start of the timed part of the run
  static inline double _durTime = 0.0;                  // seconds played before the last revive
  static inline bool NextProcess = false;               // a win waits for its level-finished sequence
  static inline bool go2Next = false;                   // start the next level as soon as the scene loads
  static inline int nextRewards = -1;                   // -1: levels come from "GradeSet.csv"

  // Sets and stores one profile value by name; a negative value changes nothing.
  // Class-wide so that the profile can be changed while no ball is in the scene.
  static void setPrefs(const std::string& name, int value);

  // ===== Play flags read by the tower =================================================
  bool isActive = true;        // the ball is in play; the tower turns only then
  bool isGameStarted = false;  // set when play begins; the tower takes drags only then
  bool setStartUp = false;     // give the ball its start velocity after this frame
};
