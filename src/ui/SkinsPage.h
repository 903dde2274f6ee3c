// The skins page: one cell a row of the skin table, owned skins worn with a tap, locked ones
// showing how they are unlocked and opening a presentation; the list scrolls to the worn skin.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class SkinCell;

class SkinsPage : public engine::ComponentT<SkinsPage> {
 public:
  engine::ObjectRef cellList;                  // the cells' container: the list "layout" of the page
  engine::GameObject* cellTemplate = nullptr;  // template of a cell
  bool scrollPending = false;                  // rebuilt: scroll to the worn skin once laid out
  engine::ObjectRef lastCell;                  // the last cell made

  void Start() override { UpdateCells(true); }
  void Update() override { ScrollToWornSkin(false); }

  // Rebuilds every cell from the skin table; `notify` asks for the scroll to the worn skin.
  // Cells are named "SkinCell" + skin id, placeholders "SkinCellPlaceholder".
  void UpdateCells(bool notify);
  // Scrolls the list to the worn skin once its cells are laid out (at once with force).
  void ScrollToWornSkin(bool force);
  // A tap: a row not out does nothing, an owned skin is worn, a locked one is presented.
  void onClickCell(SkinCell& cell);
  // Wears skin id and stores it; ids without a model are ignored.
  void SetSkin(int id);
  // The model shown (0 when there is no index yet).
  int WornSkin();
  // Unlocks every skin whose level is reached, tells the player of the first one and rebuilds.
  void UnlockReachedSkins();

  // The page's component (on "SkinSetting"), shown or not; null outside the game scene.
  static SkinsPage* Find();
  // The shown fill of a bar: progress now of need, never below 0.1 so it never looks empty.
  static float BarFill(int now, int need);
  // A price as the page writes it: "1.99", "2".
  static std::string Price(double cash);
};
