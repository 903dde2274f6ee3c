/*
 * Set fills a cell's widgets and wires its button; a tap then runs buy, which adds the amount to
 * the profile, closes the box through the shop reference and plays the ball's diamond sound. The
 * listener carries no amount or kind: buy reads the fields that Set stored last.
 */
#include "ui/ResourceCell.h"

#include <climits>
#include <cstdint>
#include <string>

#include "ball/BallController.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "tower/TowerController.h"
#include "ui/ResourceBox.h"

void ResourceCell::Set(ResourceKind kind, int amount, const std::string& buyText, const std::string& sprite) {
  engine::GameObject* self = gameObject();
  this->amount = amount;
  if (engine::GameObject* t = self->FindChild("text")) {
    // The label may sit on "text" itself or on a child of the same name; the button is looked for
    // on the outer object.
    if (auto* label = t->GetComponent<engine::Text>())
      label->text = buyText;
    else if (engine::GameObject* inner = t->FindChild("text"))
      if (auto* l = inner->GetComponent<engine::Text>()) l->text = buyText;
    if (auto* b = t->GetComponent<engine::Button>()) {
      // Setting a cell again must not stack listeners, or one tap would grant the amount twice.
      b->RemoveAllListeners();
      // The listener holds a weak reference, so a tap that comes after the cell is gone does
      // nothing.
      engine::Weak<ResourceCell> me(this);
      b->AddListener([me] {
        if (ResourceCell* cell = me.get()) cell->buy();
      });
    }
  }
  if (engine::GameObject* c = self->FindChild("count"))
    if (auto* label = c->GetComponent<engine::Text>()) label->text = "X" + std::to_string(amount);
  if (engine::GameObject* i = self->FindChild("icon"))
    if (auto* img = i->GetComponent<engine::Image>()) img->sprite = sprite;
  this->kind = kind;
}

void ResourceCell::buy() {
  switch (kind) {
    case ResourceKind::Stamina:
      Profile::Current().AddStamina(amount, false);
      break;
    case ResourceKind::ReviveMoney:
      Profile::Current().AddReviveMoney(amount);
      break;
    case ResourceKind::Coin: {
      // Summed in 64 bits because an int sum could overflow: 2147483600 coins plus 100 exceeds
      // INT_MAX, so the coins stay as they were.
      const int64_t next = int64_t(Profile::Current().currentCoin) + amount;
      if (next <= INT_MAX) Profile::Current().Set(ProfileValue::kCoins, int(next));
      break;
    }
  }
  CloseBox();
  if (BallController* ball = BallController::Instance())
    if (engine::AudioSource* s = ball->diamond.get()) s->Play();
}

void ResourceCell::CloseBox() {
  if (engine::GameObject* g = shop.get())
    if (auto* box = g->GetComponent<ResourceBox>()) box->Close();
}
