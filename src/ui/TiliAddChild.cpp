/*
 * Fills a purchase box with three offers of one kind and opens it over the game. ShowType fetches
 * the kind's offers, has InitAddInfo replace the cells and then shows the box. The size of the
 * list depends on where layout puts the last cell, so InitAddInfo only sets isChange and Update
 * finishes the job on a later frame. Close undoes what ShowType did to the surrounding UI.
 */
#include "ui/TiliAddChild.h"

#include <algorithm>

#include "ball/mc.h"
#include "diagnostics/Debug.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/UI.h"
#include "ui/initBuyCellItem.h"

namespace {
// Child 0 of child 1 of the box.
engine::GameObject* container(engine::GameObject* box) {
  // The box's child order matters here: moving its children breaks the lookup, and no cells are
  // then made.
  engine::GameObject* body = box->GetChild(1);
  return body ? body->GetChild(0) : nullptr;
}
}  // namespace

void TiliAddChild::ShowType(int type) {
  const BuyConfig* config = gameObject()->GetComponent<BuyConfig>();
  BuyConfigInstance c = config ? config->GetConfig(BuyType(type)) : BuyConfigInstance{};
  InitAddInfo(c.counts, c.texts, c.sprite, c.len, type);
  // A type without an entry in Titiles leaves the title as it was.
  if (type >= 0 && type < int(Titiles.size()))
    UI::SetText(gameObject()->FindChild("title"), LanguageLocalizationManager::TextOr(Titiles[size_t(type)]));
  UI* ui = UI::Instance();
  if (ui) {
    ui->OpenSecondBox();
    UI::Show(ui->gameScence, false);
  }
  gameObject()->SetActive(true);
}

void TiliAddChild::InitAddInfo(const std::vector<int>& counts, const std::vector<std::string>& texts,
                               const std::string& sprite, int, int type) {
  engine::GameObject* list = container(gameObject());
  if (!list || !ItemCell) return;
  engine::World& w = engine::World::Current();
  for (engine::GameObject* child : list->children()) w.Destroy(child);
  // Three cells whatever the lists hold: short lists leave a cell without an amount or text.
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* cell = w.Instantiate(ItemCell, list);
    cell->name = "BuyCell" + std::to_string(i);
    cell->SetActive(true);
    copyLast = cell;
    if (i >= counts.size() || i >= texts.size())
      Debug::LogWarning("[TiliAddChild] kind " + std::to_string(type) + " has no offer " + std::to_string(i + 1));
    if (auto* item = cell->GetComponent<initBuyCellItem>()) {
      // Gives the cell a way back to the box it belongs to.
      item->shop = gameObject();
      item->setValue(BuyType(type), i < counts.size() ? counts[i] : 0, i < texts.size() ? texts[i] : "", sprite);
    }
  }
  isChange = true;
}

void TiliAddChild::Update() {
  engine::GameObject* last = copyLast.get();
  if (!isChange || !last) return;
  auto* lr = last->GetComponent<engine::RectTransform>();
  engine::GameObject* list = container(gameObject());
  auto* cr = list ? list->GetComponent<engine::RectTransform>() : nullptr;
  // A y of 0 means layout has not placed the cell yet; isChange stays set for the next frame.
  if (!lr || !cr || lr->anchoredPosition.y == 0) return;
  // A last cell 200 high at y -900 gives a height of 1100, and the list is then placed at y -1100.
  const float height = std::max(lr->sizeDelta.y - lr->anchoredPosition.y, 800.0f);
  cr->sizeDelta.y = height;
  cr->anchoredPosition = {0, -height};
  isChange = false;
}

void TiliAddChild::Close() {
  UI* ui = UI::Instance();
  // gameScence comes back only in these two states; in others it stays as it is.
  if (ui && (mc::stat == PlayState::Dead || mc::stat == PlayState::Playing)) UI::Show(ui->gameScence, true);
  gameObject()->SetActive(false);
  if (ui) ui->CloseSecondBox();
}
