// In-app purchases: the gift packs sold for money become store products; a completed purchase
// grants its pack and counts it, together with the record of its transaction, in one commit to
// the save file, and only then is acknowledged, so a purchase is never lost or granted twice.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/services/SandboxStore.h"

class PurchaseManager : public engine::ComponentT<PurchaseManager> {
 public:
  static constexpr const char* kGrantedKey = "IapGranted:";  // + a transaction id: it was granted

  // The service's controller and extensions, once initialised (for the whole process).
  static inline engine::services::StoreController* storeController = nullptr;
  static inline engine::services::StoreExtensions* storeExtensions = nullptr;

  // The last one created.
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

 private:
  static inline engine::Weak<PurchaseManager> _instance;
};
