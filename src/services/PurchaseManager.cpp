#include "services/PurchaseManager.h"

#include <memory>
#include <vector>

#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "tower/TowerController.h"
#include "ui/GiftPackCell.h"
#include "ui/GiftPackTable.h"

namespace store = engine::services;

namespace {
// The store outlives every scene; it talks to whichever manager the scene has, through this.
class Listener : public store::StoreListener {
 public:
  void OnInitialized(store::StoreController& c, store::StoreExtensions& e) override {
    PurchaseManager::OnInitialized(c, e);
  }
  void OnInitializeFailed(store::InitializationFailureReason r) override { PurchaseManager::OnInitializeFailed(r); }
  store::PurchaseProcessingResult ProcessPurchase(const store::PurchaseEventArgs& a) override {
    return PurchaseManager::ProcessPurchase(a);
  }
  void OnPurchaseFailed(const store::Product& p, store::PurchaseFailureReason r) override {
    PurchaseManager::OnPurchaseFailed(p, r);
  }
};

// The gift table: the scene's, or read here when the scene has no shop.
const std::vector<GiftPack>& gifts() {
  if (GiftPackTable* c = GiftPackTable::instance()) return c->packs;
  static GiftPackTable* own = [] {
    auto* c = new GiftPackTable;  // never destroyed: the table lives for the process
    c->Load();
    return c;
  }();
  return own->packs;
}
}  // namespace

PurchaseManager* PurchaseManager::instance() { return _instance.get(); }

void PurchaseManager::Awake() { _instance.reset(this); }

void PurchaseManager::OnDestroy() {
  if (_instance.get() == this) _instance.reset(nullptr);
}

void PurchaseManager::Start() {
  if (!storeController) InitializePurchasing();
}

bool PurchaseManager::IsInitialized() { return storeController && storeExtensions; }

void PurchaseManager::InitializePurchasing() {
  if (IsInitialized()) return;
  store::ConfigurationBuilder builder;
  for (const GiftPack& g : gifts()) {
    const std::string id = g.productId();
    if (!id.empty())
      builder.AddProduct(id, g.storeSubtype == 0 ? store::ProductType::Consumable : store::ProductType::NonConsumable);
  }
  static std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  store::SandboxStore::Initialize(listener, builder);
}

void PurchaseManager::BuyProduct(const std::string& productId) {
  if (!IsInitialized()) {
    GameLog::Info("BuyProductID FAIL. Not initialized.");
    return;
  }
  std::optional<store::Product> product = storeController->WithID(productId);
  if (!product || !product->availableToPurchase) {
    GameLog::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  GameLog::Info("Purchasing product asychronously: '" + product->id + "'");
  storeController->InitiatePurchase(product->id);
}

void PurchaseManager::OnInitialized(store::StoreController& controller, store::StoreExtensions& extensions) {
  GameLog::Info("OnInitialized: PASS");
  storeController = &controller;
  storeExtensions = &extensions;
}

void PurchaseManager::OnInitializeFailed(store::InitializationFailureReason error) {
  GameLog::Info(std::string("OnInitializeFailed InitializationFailureReason:") + store::ReasonName(error));
}

store::PurchaseProcessingResult PurchaseManager::ProcessPurchase(const store::PurchaseEventArgs& args) {
  const store::Product& p = args.purchasedProduct;
  const std::string granted = kGrantedKey + p.transactionId;
  // A purchase the save file already holds came again before its acknowledgement: not twice.
  if (!p.transactionId.empty() && engine::Prefs::HasKey(granted)) return store::PurchaseProcessingResult::Complete;
  bool durable = true;
  {
    engine::Prefs::Group grant;
    for (const GiftPack& g : gifts()) {
      if (g.productId() != p.id) continue;
      GiftPackCell::GrantAll(g.item.amounts, false);
      Profile::Current().AddShopCount(g.id, 1);
      break;
    }
    if (!p.transactionId.empty()) engine::Prefs::SetInt(granted, 1);
    durable = grant.Commit();
  }
  // Acknowledged only once the save file holds the goods; otherwise it comes again.
  if (durable) return store::PurchaseProcessingResult::Complete;
  GameLog::Warning("[IapManger] the purchase " + p.transactionId +
                   " could not be saved; the store will deliver it again");
  return store::PurchaseProcessingResult::Pending;
}

void PurchaseManager::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) {
  GameLog::Info("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                "', PurchaseFailureReason: " + store::ReasonName(reason));
}
