/*
 * Builds a fresh offer for one kind: the amounts come from that kind's list, while the button
 * texts are shared by the three kinds and localised on each call.
 */
#include "ui/ResourceOffers.h"

#include "config/Localization.h"

ResourceOffer ResourceOffers::OfferFor(ResourceKind type) const {
  ResourceOffer c;
  const std::vector<int>* counts = nullptr;
  switch (type) {
    case ResourceKind::Stamina:
      counts = &staminaCounts;
      break;
    case ResourceKind::Coin:
      counts = &coinCounts;
      break;
    case ResourceKind::ReviveMoney:
      counts = &reviveMoneyCounts;
      break;
  }
  if (!counts) return c;
  c.counts = *counts;
  c.len = int(counts->size());
  for (const std::string& key : buttonTexts) c.texts.push_back(Localization::TextOr(key));
  const size_t i = size_t(type);
  // With fewer icons than kinds, the sprite stays empty.
  if (i < icons.size()) c.sprite = icons[i];
  return c;
}
