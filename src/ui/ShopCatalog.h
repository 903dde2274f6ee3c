// The shop's packs as the purchases see them: the products the packs name, and the grant of a
// bought pack. Owned by the game; the scene's gift table when there is one, else one read here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/PurchaseManager.h"
#include "ui/GiftPackTable.h"

class ShopCatalog : public PurchaseCatalog {
 public:
  std::vector<Product> Products() override;
  void Grant(const std::string& productId) override;

 private:
  const std::vector<GiftPack>& packs();
  std::unique_ptr<GiftPackTable> own_;  // read when the scene has no shop
};
