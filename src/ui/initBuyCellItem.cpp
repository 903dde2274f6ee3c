/*
 * Fills one shop cell and hands out its goods when tapped. setValue writes the labels and icon,
 * connects the button, and keeps the amount and kind that buy reads later. buy adds the goods,
 * closes the shop box and plays the diamond sound.
 */
#include "ui/initBuyCellItem.h"

#include <climits>
#include <cstdint>
#include <string>

#include "ball/mc.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "tower/Base.h"
#include "ui/TiliAddChild.h"

void initBuyCellItem::setValue(BuyType bT, int TiliCount, const std::string& buyText, const std::string& sprite) {
  engine::GameObject* self = gameObject();
  _Count = TiliCount;
  if (engine::GameObject* t = self->FindChild("text")) {
    // The label sits either on the "text" child itself or on a child of the same name inside it.
    if (auto* label = t->GetComponent<engine::Text>())
      label->text = buyText;
    else if (engine::GameObject* inner = t->FindChild("text"))
      if (auto* l = inner->GetComponent<engine::Text>()) l->text = buyText;
    if (auto* b = t->GetComponent<engine::Button>()) {
      // Without this, a cell set twice would buy twice on one tap.
      b->RemoveAllListeners();
      engine::Weak<initBuyCellItem> me(this);
      b->AddListener([me] {
        if (initBuyCellItem* cell = me.get()) cell->buy();
      });
    }
  }
  if (engine::GameObject* c = self->FindChild("count"))
    if (auto* label = c->GetComponent<engine::Text>()) label->text = "X" + std::to_string(TiliCount);
  if (engine::GameObject* i = self->FindChild("icon"))
    if (auto* img = i->GetComponent<engine::Image>()) img->sprite = sprite;
  _bt = bT;
}

void initBuyCellItem::buy() {
  switch (_bt) {
    case BuyType::Tili:
      Base::AddUserSprite(_Count, false);
      break;
    case BuyType::Revive:
      Base::AddRiviveMoney(_Count);
      break;
    case BuyType::Coin: {
      // Summed in 64 bits so the check itself cannot overflow; a total above INT_MAX leaves the
      // balance as it was.
      const int64_t next = int64_t(Base::currentCoin) + _Count;
      if (next <= INT_MAX) mc::setPrefs("coin", int(next));
      break;
    }
  }
  closeShop();
  if (mc* ball = mc::Instance())
    if (engine::AudioSource* s = ball->diamond.get()) s->Play();
}

void initBuyCellItem::closeShop() {
  if (engine::GameObject* g = shop.get())
    if (auto* box = g->GetComponent<TiliAddChild>()) box->Close();
}
