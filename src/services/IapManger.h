// In-app purchases: the gift packs sold for money become store products; a completed purchase
// grants its pack and counts it.
#pragma once
#include <string>

#include "platform/Component.h"

class IapManger : public engine::ComponentT<IapManger> {
 public:
  // The last one created.
  static IapManger* instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Registers every pack with a store product id and starts the service.
  void InitializePurchasing();
  static bool IsInitialized();
  // Starts buying one product; the outcome comes later.
  void BuyProductID(const std::string& productId);

 private:
  static inline engine::Weak<IapManger> _instance;
};

// Grants VIP when its operation runs.
class BuyVip : public engine::ComponentT<BuyVip> {
 public:
  void Buy();
};
