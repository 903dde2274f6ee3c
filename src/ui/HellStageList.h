// The hell stage list of the hell box: one cell a row of the hell table, with its best
// progress, name and description; a tap starts the stage through the start component.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// One stage: its table row and its three texts.
class HellStageCell : public engine::ComponentT<HellStageCell> {
 public:
  int id = 0;  // the table row = the stage number
  engine::ObjectRef rate, name, desc;
  // Points the texts at this cell's own children "rate", "name" and "desc" (a copy of a
  // template would otherwise still point at the template's).
  void bind();
};

class HellStageList : public engine::ComponentT<HellStageList> {
 public:
  engine::ObjectRef cellList;                  // the cells' container
  engine::GameObject* cellTemplate = nullptr;  // template of a cell

  void Start() override { UpdateCells(); }
  // Rebuilds the cells from the hell table, named "HellStage1" … "HellStageN".
  void UpdateCells();
  // Starts the tapped stage; cells with an id of 0 or less are ignored.
  void onClickCell(const HellStageCell& cell);
};

// The stage cell's button hook.
class HellStageButton : public engine::ComponentT<HellStageButton> {
 public:
  static void OnClick(const HellStageCell& cell);
};
