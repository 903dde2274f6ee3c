// The "+N" score pop-ups over the game: at most three at a time, the oldest goes first.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class BallController;

class ScorePopups : public engine::ComponentT<ScorePopups> {
 public:
  engine::GameObject* popupTemplate = nullptr;  // a template with a Text
  std::vector<engine::ObjectRef> popups;

  void Add(int score);
  void Remove(engine::GameObject* popup);
  // The result panels come up once the ball is out of play: the pop-ups go then. Otherwise
  // each older pop-up is kept a line above the next, however fast they come.
  void Update() override;
  void Clear();

 private:
  engine::Weak<BallController> ball_;  // the scene's, found at the first frame
};
