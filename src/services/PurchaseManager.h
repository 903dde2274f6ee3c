// In-app purchases: the gift packs sold for money become store products; a completed purchase
// grants its pack and counts it, together with the record of its transaction, in one commit to
// the save file, and only then is acknowledged, so a purchase is never lost or granted twice.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Bound.h"
#include "platform/Component.h"
#include "platform/services/SandboxStore.h"

// What purchases sell and grant: the shop's packs. The purchase manager knows products only; the
// game hands it the shop's catalog.
class PurchaseCatalog {
 public:
  virtual ~PurchaseCatalog() = default;
  struct Product {
    std::string id;
    bool consumable = true;
  };
  // Every product a pack names, in the packs' order.
  virtual std::vector<Product> Products() = 0;
  // Grants what the first pack naming the product holds and counts the purchase; nothing for a
  // product that no pack names.
  virtual void Grant(const std::string& productId) = 0;
};

class PurchaseManager;

// The purchases' state that outlives a scene, owned by the game: the service once it answered,
// what hears it, the catalog, and the scene's manager.
struct PurchaseState {
  static constexpr const char* kBoundName = "PurchaseState";
  static PurchaseState& Current() { return Bound<PurchaseState>::Get(); }

  engine::services::StoreController* storeController = nullptr;
  engine::services::StoreExtensions* storeExtensions = nullptr;
  std::shared_ptr<engine::services::StoreListener> listener;  // made at the first start of the service
  PurchaseCatalog* catalog = nullptr;
  engine::Weak<PurchaseManager> manager;  // the last one awake
};

class PurchaseManager : public engine::ComponentT<PurchaseManager> {
 public:
  static constexpr const char* kGrantedKey = "IapGranted:";  // + a transaction id: it was granted

  // The last one awake.
  static PurchaseManager* instance();

  void Awake() override;
  // Starts the service when it is not yet.
  void Start() override;
  void OnDestroy() override;

  // Registers every pack with a store product id and starts the service.
  void InitializePurchasing();
  static bool IsInitialized();
  // Starts buying one product; the outcome comes later.
  void BuyProduct(const std::string& productId);

  // The service's callbacks, on the main thread.
  static void OnInitialized(engine::services::StoreController& controller,
                            engine::services::StoreExtensions& extensions);
  static void OnInitializeFailed(engine::services::InitializationFailureReason error);
  static engine::services::PurchaseProcessingResult ProcessPurchase(const engine::services::PurchaseEventArgs& args);
  static void OnPurchaseFailed(const engine::services::Product& product,
                               engine::services::PurchaseFailureReason reason);
};
