/*
 * Opening looks the offer up on the same object, replaces the cells, hides the game screen and
 * then activates the box. Sizing is split off: MakeCells raises fitPending, and a later Update
 * fits the container once the last cell has a position. Close restores the game screen by play
 * state and leaves the second-box level that Open entered.
 */
#include "ui/ResourceBox.h"

#include <algorithm>

#include "ball/BallController.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "profile/RunState.h"
#include "ui/ResourceCell.h"
#include "ui/UiController.h"

namespace {
// Child 0 of child 1 of the box.
engine::GameObject* container(engine::GameObject* box) {
  engine::GameObject* body = box->GetChild(1);
  return body ? body->GetChild(0) : nullptr;
}
}  // namespace

void ResourceBox::Open(int type) {
  // Without a ResourceOffers component the offer is empty, so the box still opens, with three
  // cells of amount 0 and a warning for each.
  const ResourceOffers* config = gameObject()->GetComponent<ResourceOffers>();
  ResourceOffer c = config ? config->OfferFor(ResourceKind(type)) : ResourceOffer{};
  MakeCells(c.counts, c.texts, c.sprite, c.len, type);
  // A kind outside the titles keeps the title already there; the lower bound also keeps a negative
  // kind from becoming a huge index.
  if (type >= 0 && type < int(kTitles.size()))
    UiController::SetText(gameObject()->FindChild("title"), Localization::TextOr(kTitles[size_t(type)]));
  UiController* ui = UiController::Instance();
  if (ui) {
    ui->OpenSecondBox();
    UiController::Show(ui->gameScreen, false);
  }
  gameObject()->SetActive(true);
}

void ResourceBox::MakeCells(const std::vector<int>& counts, const std::vector<std::string>& texts,
                            const std::string& sprite, int, int type) {
  engine::GameObject* list = container(gameObject());
  // Returning here leaves the old cells and fitPending untouched.
  if (!list || !cellTemplate) return;
  engine::World& w = engine::World::Current();
  for (engine::GameObject* child : list->children()) w.Destroy(child);
  // Three cells whatever the lists hold: short lists leave a cell without an amount or text.
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* cell = w.Instantiate(cellTemplate, list);
    cell->name = "BuyCell" + std::to_string(i);
    cell->SetActive(true);
    // Overwritten on each pass, so the third cell is the one Update measures.
    lastCell = cell;
    if (i >= counts.size() || i >= texts.size())
      GameLog::Warning("[TiliAddChild] kind " + std::to_string(type) + " has no offer " + std::to_string(i + 1));
    if (auto* item = cell->GetComponent<ResourceCell>()) {
      item->shop = gameObject();
      item->Set(ResourceKind(type), i < counts.size() ? counts[i] : 0, i < texts.size() ? texts[i] : "", sprite);
    }
  }
  fitPending = true;
}

void ResourceBox::Update() {
  engine::GameObject* last = lastCell.get();
  if (!fitPending || !last) return;
  auto* lr = last->GetComponent<engine::RectTransform>();
  engine::GameObject* list = container(gameObject());
  auto* cr = list ? list->GetComponent<engine::RectTransform>() : nullptr;
  // A y of 0 is taken as not laid out yet: fitPending stays set and the next Update tries again.
  if (!lr || !cr || lr->anchoredPosition.y == 0) return;
  // Positions run downwards as negative y, so subtracting adds the depth: a cell 200 high at y
  // -700 gives 900, while one at y -500 gives 700 and is raised to 800.
  const float height = std::max(lr->sizeDelta.y - lr->anchoredPosition.y, 800.0f);
  cr->sizeDelta.y = height;
  cr->anchoredPosition = {0, -height};
  fitPending = false;
}

void ResourceBox::Close() {
  UiController* ui = UiController::Instance();
  if (ui && (RunState::Current().playState == PlayState::Dead || RunState::Current().playState == PlayState::Playing))
    UiController::Show(ui->gameScreen, true);
  gameObject()->SetActive(false);
  if (ui) ui->CloseSecondBox();
}
