/*
 * Assembles one kind's offer by copying its amounts and icon and localising the button texts,
 * which all kinds share.
 */
#include "ui/BuyConfig.h"

#include "ui/LanguageLocalizationManager.h"

BuyConfigInstance BuyConfig::GetConfig(BuyType type) const {
  BuyConfigInstance c;
  const std::vector<int>* counts = nullptr;
  switch (type) {
    case BuyType::Tili:
      counts = &TCounts_0;
      break;
    case BuyType::Coin:
      counts = &TCounts_1;
      break;
    case BuyType::Revive:
      counts = &TCounts_2;
      break;
  }
  if (!counts) return c;
  c.counts = *counts;
  c.len = int(counts->size());
  for (const std::string& key : TTexts) c.texts.push_back(LanguageLocalizationManager::TextOr(key));
  const size_t i = size_t(type);
  // With fewer icons than kinds, the sprite stays empty.
  if (i < TSprites.size()) c.sprite = TSprites[i];
  return c;
}
