// The resource box: three cells of stamina, coins or revive money, opened by kind.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "ui/ResourceOffers.h"

class ResourceBox : public engine::ComponentT<ResourceBox> {
 public:
  // Titles by kind; shown through the localisation table, these are its keys.
  static inline const std::array<std::string, 3> kTitles{"体力", "金币", "复活币"};

  engine::GameObject* cellTemplate = nullptr;  // template of a cell
  engine::ObjectRef lastCell;                  // the last cell made
  bool fitPending = false;

  // Opens the box on a kind (ResourceKind as an int).
  void Open(int type);
  // Makes exactly three cells from the lists.
  void MakeCells(const std::vector<int>& counts, const std::vector<std::string>& texts, const std::string& sprite,
                 int len, int type);
  void Close();
  // Fits the container to its cells once they are laid out.
  void Update() override;
};
