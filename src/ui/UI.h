// The screens' controller, so far the part that starts a game: the main screen, the in-game
// overlay with its info bars, the stage caption, and the boxes that pause the tower's drag.
#pragma once
#include "common/Singletons.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class UI : public engine::ComponentT<UI>, public SingletonManager<UI> {
 public:
  engine::ObjectRef mainScence;  // the main screen, with the start control
  engine::ObjectRef gameScence;  // the in-game overlay
  engine::ObjectRef MM;          // the main-menu root
  engine::ObjectRef InfoBox;     // in-game info bar
  engine::ObjectRef HelInfoBox;  // in-game info bar of hell stages
  engine::ObjectRef stageText;   // stage caption (a Text)
  engine::ObjectRef messagebox;  // the shared message box
  engine::ObjectRef ShopBox;     // the shop page

  // Starts a game from the main screen: shows the game screen, lets the tower take drags and
  // builds the level.
  void GamePlay();
  // Shows the stage caption with a text.
  void ShowStageText(const std::string& text);

  static bool Shown(const engine::ObjectRef& r) { return r && r->activeInHierarchy(); }
};
