// The resource box's offers: amounts per kind (stamina, coins, revive money), button texts
// and one icon per kind.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

// The kinds of the resource box, in the order of its titles.
enum class BuyType { Tili = 0, Coin = 1, Revive = 2 };

struct BuyConfigInstance {
  std::vector<int> counts;
  std::vector<std::string> texts;
  std::string sprite;
  int len = 0;  // number of counts
};

class BuyConfig : public engine::ComponentT<BuyConfig> {
 public:
  std::vector<int> TCounts_0, TCounts_1, TCounts_2;  // amounts for Tili, Coin, Revive
  std::vector<std::string> TTexts;                   // button texts (localisation keys)
  std::vector<std::string> TSprites;                 // icons, one per kind

  // The counts of a kind, every text (localised) and the kind's icon; empty for other kinds.
  BuyConfigInstance GetConfig(BuyType type) const;
};
