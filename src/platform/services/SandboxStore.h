// A local stand-in for a phone's in-app purchase service: products registered by id as
// consumable or not, a catalogue with an "available for purchase" flag, a purchase sheet drawn
// over the game, and transactions kept in their own file, so a paid purchase the game has not
// acknowledged is delivered again at the next start, as real stores do.
// Answers are worked out on the store's worker thread; the listener hears them on the main
// thread only, from the store's frame step, in the order the worker made them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/services/PumpedWorker.h"
#include "platform/services/StoreTransactions.h"

namespace engine::services {

enum class ProductType { Consumable, NonConsumable };

struct Product {
  std::string id;               // as registered
  std::string storeSpecificId;  // the store's own id; the sandbox uses the registered one
  ProductType type = ProductType::Consumable;
  bool availableToPurchase = false;
  std::string title;
  std::string priceText;
  std::string transactionId;  // of the purchase being delivered or failed, else ""
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,    // the store can't sell now (not initialised, or switched off)
  ExistingPurchasePending,  // a purchase of it is open, unsettled or not yet acknowledged
  ProductUnavailable,       // unknown to the store or not for sale
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,  // a non-consumable already owned
  Unknown,
};
const char* ReasonName(InitializationFailureReason reason);
const char* ReasonName(PurchaseFailureReason reason);

// The listener's answer to a delivered purchase. Complete acknowledges it at once; Pending keeps
// it unacknowledged until ConfirmPendingPurchase, and it is delivered again at the next start.
enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseEventArgs {
  Product purchasedProduct;  // its transactionId names the purchase
};

class StoreController;
class StoreExtensions;

// Called on the main thread only.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  // Grant first, then answer Complete; or answer Pending and confirm once granted.
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The products to register. Ids are used as given (trimming is the caller's); an empty id is
// skipped, and a second registration of an id keeps the first.
class ConfigurationBuilder {
 public:
  ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);
  const std::vector<std::pair<std::string, ProductType>>& products() const { return products_; }

 private:
  std::vector<std::pair<std::string, ProductType>> products_;
};

// What the listener gets on initialisation: the catalogue and purchases. Main thread.
class StoreController {
 public:
  // The catalogue, in registration order.
  std::vector<Product> all() const;
  std::optional<Product> WithID(const std::string& productId) const;
  // Opens the purchase sheet; the answer comes through ProcessPurchase or OnPurchaseFailed.
  void InitiatePurchase(const std::string& productId) const;
  // Acknowledges a purchase the listener answered Pending; false when it is not awaiting that.
  bool ConfirmPendingPurchase(const std::string& transactionId) const;
};

// The sandbox has no platform extensions; handed over so a listener keeps both, as on a phone.
class StoreExtensions {};

// The purchase sheet while it is up.
struct StoreSheet {
  Product product;
  bool answering = false;  // "Buy" or "Cancel" was used; the store is working out the answer
};

namespace SandboxStore {
// Opens (or creates) the transactions file, conventionally TransactionsPathFor(save file). A
// corrupt file is moved aside; false when none could be used (purchases then live in memory).
bool Open(const std::string& path);
inline std::string TransactionsPathFor(const std::string& savePath) { return savePath + ".store.db"; }

// Registers the products and starts initialisation. The listener hears OnInitialized or
// OnInitializeFailed after the init delay, then every completed purchase not yet acknowledged.
// Ignored while initialising or once initialised; after a failure it may be tried again.
void Initialize(std::shared_ptr<StoreListener> listener, const ConfigurationBuilder& configuration);
bool IsInitialized();
StoreController& Controller();
std::vector<Product> Products();  // the catalogue; empty before initialisation
void InitiatePurchase(const std::string& productId);
bool ConfirmPendingPurchase(const std::string& transactionId);

// The sheet, for its view and for dumps; Buy and Cancel are its controls ("StoreBuy",
// "StoreCancel"): false when no sheet is waiting for an answer.
std::optional<StoreSheet> Sheet();
bool Buy();
bool Cancel();
std::vector<StoreTransaction> Transactions();  // every one, in the order made

// The script command "iap …", checked when the script loads ("" when fine, else the problem)
// and run in turn ("" or an error):
//   iap approve      "Buy" on the open sheet; with none, settles the oldest pending payment as paid
//   iap cancel       "Cancel" on the open sheet; with none, settles the oldest pending payment as failed
//   iap decline      the next "Buy" is declined
//   iap pending      the next "Buy" leaves the payment pending
//   iap unavailable  the next purchase finds the store unable to sell
//   iap init-fail    the next initialisation fails
//   iap delay S      seconds the store takes to answer an initialisation or a "Buy"
std::string CheckCommand(const std::vector<std::string>& args);
std::string RunCommand(const std::vector<std::string>& args);

// Makes sure the frame step and the sheet's canvas exist (kept across scene loads).
void EnsureFrameStep();
// What the frame step does: hands the frame loop's real time to the worker, lets it run what is
// due, then delivers the callbacks it posted, on this thread, in order.
void Tick(double now);
// Lets the worker run what is due and waits; true when it is idle.
bool WaitIdle(int timeoutMs = 2000);
// The worker's thread number (0 before it started), for logs and tests.
int WorkerThreadId();
// Joins the worker, closes the file and forgets everything: at exit, or for a fresh start on the
// same file.
void Shutdown();
}  // namespace SandboxStore

// One engine's sandbox store (Services::store); the store's functions work on the running
// engine's.
struct SandboxStoreState {
  enum class Init { None, Running, Ready, Failed };
  enum class NextBuy { Approve, Decline, Pending };
  // Everything the main thread and the worker share, under `m`.
  std::mutex m;
  std::shared_ptr<StoreListener> listener;
  std::vector<std::pair<std::string, ProductType>> registered;
  std::vector<Product> catalogue;
  Init init = Init::None;
  std::optional<StoreSheet> sheet;
  NextBuy nextBuy = NextBuy::Approve;
  bool nextUnavailable = false;
  bool nextInitFails = false;
  StoreTransactions file;
  std::vector<std::function<void()>> outbox;  // callbacks for the main thread, in order
  uint64_t generation = 0;                    // bumped by Shutdown so stale jobs do nothing
  // The main thread's alone.
  StoreController controller;
  StoreExtensions extensions;
  Weak<Component> frameStep;
  // Last, so that it is joined before what its jobs use goes.
  PumpedWorker worker{"[SandboxStore]"};
};

}  // namespace engine::services
