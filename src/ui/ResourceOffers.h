// The resource box's offers: amounts per kind (stamina, coins, revive money), button texts
// and one icon per kind.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

// The kinds of the resource box, in the order of its titles.
enum class ResourceKind { Stamina = 0, Coin = 1, ReviveMoney = 2 };

struct ResourceOffer {
  std::vector<int> counts;
  std::vector<std::string> texts;
  std::string sprite;
  int len = 0;  // number of counts
};

class ResourceOffers : public engine::ComponentT<ResourceOffers> {
 public:
  std::vector<int> staminaCounts, coinCounts, reviveMoneyCounts;  // amounts by kind
  std::vector<std::string> buttonTexts;                           // button texts (localisation keys)
  std::vector<std::string> icons;                                 // icons, one per kind

  // The counts of a kind, every text (localised) and the kind's icon; empty for other kinds.
  ResourceOffer OfferFor(ResourceKind type) const;
};
