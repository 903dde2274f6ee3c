// The resource box: three cells of stamina, coins or revive money, opened by kind.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "ui/BuyConfig.h"

class TiliAddChild : public engine::ComponentT<TiliAddChild> {
 public:
  // Titles by kind; shown through the localisation table, these are its keys.
  static inline const std::array<std::string, 3> Titiles{"体力", "金币", "复活币"};

  engine::GameObject* ItemCell = nullptr;  // template of a cell
  engine::ObjectRef copyLast;              // the last cell made
  bool isChange = false;

  // Opens the box on a kind (BuyType as an int).
  void ShowType(int type);
  // Makes exactly three cells from the lists.
  void InitAddInfo(const std::vector<int>& counts, const std::vector<std::string>& texts, const std::string& sprite,
                   int len, int type);
  void Close();
  // Fits the container to its cells once they are laid out.
  void Update() override;
};
