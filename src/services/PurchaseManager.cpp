/*
 * Connects the scene's purchase manager to a store service that outlives it. Start registers the
 * catalog's products and passes the store a listener, which forwards each answer to static methods
 * here. OnInitialized then records the controller and extensions in PurchaseState, and only after
 * that can BuyProduct start a purchase. The outcome arrives later through ProcessPurchase or
 * OnPurchaseFailed, neither of which needs a live manager.
 */
#include "services/PurchaseManager.h"

#include <memory>
#include <vector>

#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"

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

}  // namespace

PurchaseManager* PurchaseManager::instance() { return PurchaseState::Current().manager.get(); }

void PurchaseManager::Awake() { PurchaseState::Current().manager.reset(this); }

void PurchaseManager::OnDestroy() {
  PurchaseState& state = PurchaseState::Current();
  // A newer manager may have registered already; clearing without this test would erase it.
  if (state.manager.get() == this) state.manager.reset(nullptr);
}

void PurchaseManager::Start() {
  // A manager in a later scene finds the controller left by an earlier one and does not start the
  // store again.
  if (!PurchaseState::Current().storeController) InitializePurchasing();
}

bool PurchaseManager::IsInitialized() {
  const PurchaseState& state = PurchaseState::Current();
  // Both pointers are required; OnInitialized sets them together.
  return state.storeController && state.storeExtensions;
}

void PurchaseManager::InitializePurchasing() {
  if (IsInitialized()) return;
  PurchaseState& state = PurchaseState::Current();
  store::ConfigurationBuilder builder;
  // The catalog must be in place before this runs, since products are registered here alone.
  // Without one the store starts with an empty product list.
  if (state.catalog)
    for (const PurchaseCatalog::Product& p : state.catalog->Products())
      builder.AddProduct(p.id, p.consumable ? store::ProductType::Consumable : store::ProductType::NonConsumable);
  // The listener is kept in the shared state, so another attempt after a failed start reuses the
  // same object.
  if (!state.listener) state.listener = std::make_shared<Listener>();
  store::SandboxStore::Initialize(state.listener, builder);
}

void PurchaseManager::BuyProduct(const std::string& productId) {
  if (!IsInitialized()) {
    GameLog::Info("BuyProductID FAIL. Not initialized.");
    return;
  }
  store::StoreController* storeController = PurchaseState::Current().storeController;
  // The store may not know the id, so the result can be empty and is tested before its
  // availability is read.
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
  PurchaseState& state = PurchaseState::Current();
  // These are plain pointers to the store's own objects and own nothing; they must not be used
  // beyond the store's lifetime.
  state.storeController = &controller;
  state.storeExtensions = &extensions;
}

void PurchaseManager::OnInitializeFailed(store::InitializationFailureReason error) {
  GameLog::Info(std::string("OnInitializeFailed InitializationFailureReason:") + store::ReasonName(error));
}

store::PurchaseProcessingResult PurchaseManager::ProcessPurchase(const store::PurchaseEventArgs& args) {
  const store::Product& p = args.purchasedProduct;
  // Each transaction has its own key, not each product: transaction "T1" gives "IapGranted:T1", so
  // buying a consumable again under "T2" still grants it.
  const std::string granted = kGrantedKey + p.transactionId;
  // A purchase the save file already holds came again before its acknowledgement: not twice.
  if (!p.transactionId.empty() && engine::Prefs::HasKey(granted)) return store::PurchaseProcessingResult::Complete;
  bool durable = true;
  {
    // The goods and the transaction mark are both written while this group is open, so Commit
    // covers them together. Moving either outside would let one be saved without the other.
    engine::Prefs::Group grant;
    if (PurchaseCatalog* catalog = PurchaseState::Current().catalog) catalog->Grant(p.id);
    // An empty id is neither looked up nor recorded, because all such purchases would share one
    // key and block each other.
    if (!p.transactionId.empty()) engine::Prefs::SetInt(granted, 1);
    durable = grant.Commit();
  }
  // Acknowledged only once the save file holds the goods; otherwise it comes again.
  if (durable) return store::PurchaseProcessingResult::Complete;
  GameLog::Warning("[IapManger] the purchase " + p.transactionId +
                   " could not be saved; the store will deliver it again");
  // Pending withholds the acknowledgement, so the store keeps the purchase open.
  return store::PurchaseProcessingResult::Pending;
}

void PurchaseManager::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) {
  GameLog::Info("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                "', PurchaseFailureReason: " + store::ReasonName(reason));
}
