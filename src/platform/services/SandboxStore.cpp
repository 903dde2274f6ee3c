/*
 * Sells registered products from a local catalogue, in steps split between the calling thread and
 * a worker. A call such as Initialize or Buy checks the shared state under its mutex and posts a
 * delayed job; the job changes the state or the transactions file and queues a listener callback
 * in the outbox. Tick then advances the worker's clock, empties the outbox and runs the callbacks
 * on its own thread without the lock. Jobs carry the generation they were posted in and do nothing
 * once Shutdown has raised it. A paid purchase goes from Completed to Acknowledged only after the
 * listener accepts it.
 */
#include "platform/services/SandboxStore.h"

#include <functional>
#include <mutex>
#include <utility>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/AdServices.h"
#include "platform/services/Services.h"
#include "platform/services/StoreSettings.h"
#include "platform/services/StoreSheetView.h"

namespace engine::services {
namespace {

using State = SandboxStoreState;
using Init = State::Init;
using NextBuy = State::NextBuy;

State& state() { return Engine::Running().services().store; }
PumpedWorker& worker() { return state().worker; }

void info(const std::string& text) { Log::Info("[SandboxStore] " + text); }

// The catalogue's entry, or a bare product the store does not sell.
Product productFor(const State& s, const std::string& id) {
  // Returns a copy, so a queued callback keeps the product as it was when queued, even if the
  // catalogue is cleared before delivery.
  for (const Product& p : s.catalogue)
    if (p.id == id) return p;
  // The bare product keeps the defaults: not available to purchase, and of type Consumable.
  Product p;
  p.id = p.storeSpecificId = p.title = id;
  return p;
}

// The following run under the state lock and queue a callback for the main thread.
void queueFailure(State& s, Product p, PurchaseFailureReason reason, const std::string& why) {
  // Logged before the push, because p is moved into the callback there. The callback also holds
  // its own reference to the listener, so the listener outlives the queue entry.
  info("purchase of '" + p.id + "' failed: " + ReasonName(reason) + " (" + why + ")");
  s.outbox.push_back([l = s.listener, p = std::move(p), reason] {
    if (l) l->OnPurchaseFailed(p, reason);
  });
}

void acknowledge(const std::string& transactionId);

// Delivers a paid purchase; it is acknowledged only when the listener answers Complete.
void queueDelivery(State& s, const StoreTransaction& t) {
  // Only the id and product id of t are used, so a copy taken before a state change serves as
  // well.
  Product p = productFor(s, t.productId);
  p.transactionId = t.id;
  s.outbox.push_back([l = s.listener, p = std::move(p)] {
    // With no listener nobody has granted the purchase, so it stays Completed and is delivered
    // again at a later initialisation.
    if (!l) return;
    if (l->ProcessPurchase({p}) == PurchaseProcessingResult::Complete)
      acknowledge(p.transactionId);
    else
      info("transaction " + p.transactionId + " awaits confirmation");
  });
}

// Takes the state lock itself, so a caller must not hold it: std::mutex is not recursive. Only a
// Completed transaction moves on, which makes a repeat harmless. If a listener confirms inside
// ProcessPurchase and then answers Complete, the second call finds Acknowledged and returns.
void acknowledge(const std::string& transactionId) {
  State& s = state();
  std::lock_guard lock(s.m);
  const StoreTransaction* t = s.file.Find(transactionId);
  if (!t || t->state != TransactionState::Completed) return;
  s.file.SetState(transactionId, TransactionState::Acknowledged);
  info("transaction " + transactionId + " acknowledged");
}

// Starts each product from the registration and lays the settings over it. An empty title or price
// in the settings counts as not given: for id "coins" with title "" and price "2.00", the title
// stays "coins" and the price text becomes "2.00". Settings for ids that were not registered are
// ignored.
std::vector<Product> buildCatalogue(const std::vector<std::pair<std::string, ProductType>>& registered) {
  const StoreSettingsData settings = StoreSettings::Get();
  std::vector<Product> out;
  for (const auto& [id, type] : registered) {
    Product p;
    p.id = p.storeSpecificId = id;
    p.type = type;
    p.availableToPurchase = true;
    p.title = id;
    p.priceText = settings.defaultPrice;
    if (auto it = settings.products.find(id); it != settings.products.end()) {
      if (!it->second.title.empty()) p.title = it->second.title;
      if (!it->second.price.empty()) p.priceText = it->second.price;
      p.availableToPurchase = it->second.available;
    }
    out.push_back(std::move(p));
  }
  return out;
}

// A payment left pending settles: paid delivers it, otherwise it fails as cancelled.
bool settleOldestPending(bool paid) {
  // Returns true once a settlement is posted, not once it is done. The transaction stays Pending
  // until the job runs, so a second call before that picks the same one; its job then finds the
  // state changed and does nothing.
  State& s = state();
  std::lock_guard lock(s.m);
  if (s.init != Init::Ready) return false;
  const StoreTransaction* pending = nullptr;
  for (const StoreTransaction& t : s.file.all())
    if (t.state == TransactionState::Pending) {
      pending = &t;
      break;
    }
  if (!pending) return false;
  // The job gets the id rather than the pointer, since the list it points into may change once the
  // lock is released.
  const std::string id = pending->id;
  const uint64_t gen = s.generation;
  info("settling the pending payment " + id + (paid ? " as paid" : " as failed"));
  worker().Post(StoreSettings::Get().purchaseDelaySeconds, [id, paid, gen] {
    State& s = state();
    std::lock_guard lock(s.m);
    const StoreTransaction* t = s.file.Find(id);
    if (gen != s.generation || !t || t->state != TransactionState::Pending) return;
    // Copied before SetState, so the delivery does not depend on what the change does to the
    // stored entry.
    const StoreTransaction settled = *t;
    s.file.SetState(id, paid ? TransactionState::Completed : TransactionState::Failed);
    if (paid) {
      queueDelivery(s, settled);
    } else {
      Product p = productFor(s, settled.productId);
      p.transactionId = id;
      queueFailure(s, std::move(p), PurchaseFailureReason::UserCancelled, "the pending payment failed");
    }
  });
  return true;
}

// Drives the worker's clock and delivers its callbacks on the main thread, also under a cover.
class SandboxStoreFrameStep : public ComponentT<SandboxStoreFrameStep> {
 public:
  bool runsWhileCovered() const override { return true; }
  void Update() override { SandboxStore::Tick(Time::realtimeSinceStartup()); }
};

const char* kIapUsage = "iap needs approve, cancel, decline, pending, unavailable, init-fail or delay SECONDS";
}  // namespace

const char* ReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

const char* ReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
  if (id.empty()) {
    Log::Warning("[SandboxStore] a product with an empty id is not registered");
    return *this;
  }
  for (const auto& p : products_)
    if (p.first == id) return *this;
  products_.emplace_back(id, type);
  return *this;
}

std::vector<Product> StoreController::all() const { return SandboxStore::Products(); }
// The caller gets a copy, or nullopt for an unknown id. Before a successful initialisation the
// catalogue is empty, so nothing is found.
std::optional<Product> StoreController::WithID(const std::string& productId) const {
  for (Product& p : SandboxStore::Products())
    if (p.id == productId) return p;
  return std::nullopt;
}
void StoreController::InitiatePurchase(const std::string& productId) const {
  SandboxStore::InitiatePurchase(productId);
}
bool StoreController::ConfirmPendingPurchase(const std::string& transactionId) const {
  return SandboxStore::ConfirmPendingPurchase(transactionId);
}

namespace SandboxStore {

bool Open(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.m);
  return s.file.Open(path);
}

void Initialize(std::shared_ptr<StoreListener> listener, const ConfigurationBuilder& configuration) {
  StoreSettings::EnsureLoaded();
  EnsureFrameStep();
  State& s = state();
  std::lock_guard lock(s.m);
  // Checked before the init-fail flag is taken, so an ignored call does not use the flag up.
  // Init::Failed passes, which is what allows another attempt.
  if (s.init == Init::Running || s.init == Init::Ready) {
    info("already initialised or initialising; ignored");
    return;
  }
  s.listener = std::move(listener);
  s.registered = configuration.products();
  s.init = Init::Running;
  const bool fails = std::exchange(s.nextInitFails, false);
  // Remembered so that the job can tell whether Shutdown came between posting and running.
  const uint64_t gen = s.generation;
  info("initialising with " + std::to_string(s.registered.size()) + " product(s)");
  worker().Post(StoreSettings::Get().initDelaySeconds, [fails, gen] {
    State& s = state();
    std::lock_guard lock(s.m);
    if (gen != s.generation) return;
    std::optional<InitializationFailureReason> failure;
    if (fails) {
      failure = InitializationFailureReason::PurchasingUnavailable;
    } else {
      s.catalogue = buildCatalogue(s.registered);
      // One product for sale is enough. With no products registered the loop leaves this false, so
      // an empty configuration fails with NoProductsAvailable.
      bool any = false;
      for (const Product& p : s.catalogue) any |= p.availableToPurchase;
      if (!any) failure = InitializationFailureReason::NoProductsAvailable;
    }
    if (failure) {
      // A failed start leaves no catalogue behind, so Products and WithID show nothing until a
      // later attempt succeeds.
      s.catalogue.clear();
      s.init = Init::Failed;
      info(std::string("initialisation failed: ") + ReasonName(*failure));
      s.outbox.push_back([l = s.listener, reason = *failure] {
        if (l) l->OnInitializeFailed(reason);
      });
      return;
    }
    s.init = Init::Ready;
    info("initialised: " + std::to_string(s.catalogue.size()) + " product(s) in the catalogue");
    // Queued ahead of the redeliveries below, so the listener has its controller before the first
    // ProcessPurchase.
    s.outbox.push_back([l = s.listener] {
      if (l) l->OnInitialized(Controller(), state().extensions);
    });
    // Paid but never acknowledged: the game may not have granted it, so it hears it again.
    for (const StoreTransaction& t : s.file.all()) {
      if (t.state != TransactionState::Completed) continue;
      info("delivering the unacknowledged transaction " + t.id + " again");
      queueDelivery(s, t);
    }
  });
}

bool IsInitialized() {
  State& s = state();
  std::lock_guard lock(s.m);
  return s.init == Init::Ready;
}

StoreController& Controller() { return state().controller; }

std::vector<Product> Products() {
  State& s = state();
  std::lock_guard lock(s.m);
  return s.catalogue;
}

// Ends either with a sheet opened or with one queued failure; the listener is not called from
// here. The order of the checks decides which reason is reported when several apply.
void InitiatePurchase(const std::string& productId) {
  EnsureFrameStep();
  State& s = state();
  {
    std::lock_guard lock(s.m);
    Product p = productFor(s, productId);
    bool found = false;
    for (const Product& c : s.catalogue) found |= c.id == productId;
    // Completed counts as unsettled because the listener has not accepted it yet. Failed counts as
    // neither, so a declined product can be tried again at once.
    bool unsettled = false, owned = false;
    for (const StoreTransaction& t : s.file.all()) {
      if (t.productId != productId) continue;
      unsettled |= t.state == TransactionState::Pending || t.state == TransactionState::Completed;
      owned |= t.state == TransactionState::Acknowledged;
    }
    if (s.init != Init::Ready)
      return queueFailure(s, p, PurchaseFailureReason::PurchasingUnavailable, "not initialised");
    if (s.sheet) return queueFailure(s, p, PurchaseFailureReason::ExistingPurchasePending, "a purchase sheet is open");
    // The flag is taken only after the two checks above, so an attempt rejected by them leaves it
    // set for the next one.
    if (std::exchange(s.nextUnavailable, false))
      return queueFailure(s, p, PurchaseFailureReason::PurchasingUnavailable, "purchasing is unavailable");
    if (!found || !p.availableToPurchase)
      return queueFailure(s, p, PurchaseFailureReason::ProductUnavailable, found ? "not for sale" : "unknown product");
    if (unsettled)
      return queueFailure(s, p, PurchaseFailureReason::ExistingPurchasePending,
                          "an earlier purchase of it is not settled");
    // Takes the product type into account: with one Acknowledged transaction, a consumable reaches
    // the sheet again, while a non-consumable is refused as a duplicate.
    if (owned && p.type == ProductType::NonConsumable)
      return queueFailure(s, p, PurchaseFailureReason::DuplicateTransaction, "already owned");
    s.sheet = StoreSheet{p, false};
    info("purchase sheet open for '" + p.id + "' at " + p.priceText);
  }
  // Called after the block has released the lock. The failure paths return before it, as they open
  // no sheet.
  AdServices::SyncCover();
}

bool ConfirmPendingPurchase(const std::string& transactionId) {
  State& s = state();
  {
    // The lock must end with this block, because acknowledge takes it again.
    std::lock_guard lock(s.m);
    const StoreTransaction* t = s.file.Find(transactionId);
    if (!t || t->state != TransactionState::Completed) {
      info("nothing to confirm for transaction '" + transactionId + "'");
      return false;
    }
  }
  acknowledge(transactionId);
  return true;
}

std::optional<StoreSheet> Sheet() {
  State& s = state();
  std::lock_guard lock(s.m);
  return s.sheet;
}

// Answers the open sheet after the purchase delay. With a delay of 1.5 and the worker's clock at
// 10.0, the job falls due at 11.5, and the Tick that reaches 11.5 both runs it and delivers its
// callback. Until then the sheet stays up with answering set, which makes a further Buy or Cancel
// return false.
bool Buy() {
  State& s = state();
  std::lock_guard lock(s.m);
  if (!s.sheet || s.sheet->answering) return false;
  s.sheet->answering = true;
  // Fixed when the button is used and put back to Approve, so a scripted decline or pending
  // affects one purchase.
  const NextBuy outcome = std::exchange(s.nextBuy, NextBuy::Approve);
  const uint64_t gen = s.generation;
  const std::string productId = s.sheet->product.id;
  worker().Post(StoreSettings::Get().purchaseDelaySeconds, [outcome, gen, productId] {
    State& s = state();
    std::lock_guard lock(s.m);
    if (gen != s.generation) return;
    // Closed before the callback is queued, so a listener that starts another purchase from it is
    // not refused for an open sheet.
    s.sheet.reset();
    // Recorded once its outcome is known: a kill before this leaves no charge and nothing to deliver.
    switch (outcome) {
      case NextBuy::Approve: {
        const StoreTransaction t = s.file.Add(productId, TransactionState::Completed);
        info("purchase of '" + productId + "' approved: transaction " + t.id);
        queueDelivery(s, t);
        break;
      }
      // The failed payment is recorded too, which gives the listener a transaction id.
      case NextBuy::Decline: {
        Product p = productFor(s, productId);
        p.transactionId = s.file.Add(productId, TransactionState::Failed).id;
        queueFailure(s, std::move(p), PurchaseFailureReason::PaymentDeclined, "the payment was declined");
        break;
      }
      // Reported as a failure for now, but the Pending record remains: it blocks another purchase
      // of the product until settleOldestPending turns it into a delivery or a cancellation.
      case NextBuy::Pending: {
        Product p = productFor(s, productId);
        p.transactionId = s.file.Add(productId, TransactionState::Pending).id;
        queueFailure(s, std::move(p), PurchaseFailureReason::ExistingPurchasePending, "the payment is pending");
        break;
      }
    }
  });
  return true;
}

bool Cancel() {
  State& s = state();
  std::lock_guard lock(s.m);
  if (!s.sheet || s.sheet->answering) return false;
  s.sheet->answering = true;
  const uint64_t gen = s.generation;
  // No purchase delay applies, but the answer still goes through the worker and the outbox, so the
  // listener hears it from Tick. Nothing is recorded, and a scripted outcome for the next Buy is
  // kept.
  worker().Post(0.0, [gen] {
    State& s = state();
    std::lock_guard lock(s.m);
    if (gen != s.generation || !s.sheet) return;
    Product p = s.sheet->product;
    s.sheet.reset();
    queueFailure(s, std::move(p), PurchaseFailureReason::UserCancelled, "cancelled on the purchase sheet");
  });
  return true;
}

std::vector<StoreTransaction> Transactions() {
  State& s = state();
  std::lock_guard lock(s.m);
  return s.file.all();
}

std::string CheckCommand(const std::vector<std::string>& a) {
  double x = 0;
  if (a.size() == 1 && (a[0] == "approve" || a[0] == "cancel" || a[0] == "decline" || a[0] == "pending" ||
                        a[0] == "unavailable" || a[0] == "init-fail"))
    return "";
  if (a.size() == 2 && a[0] == "delay" && ParseSeconds(a[1], x)) return "";
  return kIapUsage;
}

std::string RunCommand(const std::vector<std::string>& a) {
  if (std::string problem = CheckCommand(a); !problem.empty()) return problem;
  const std::string& verb = a[0];
  if (verb == "approve" || verb == "cancel") {
    const bool paid = verb == "approve";
    // Buy, Cancel and settleOldestPending each take the state lock, so this branch runs before the
    // lock further down. The pending payment is tried only when the sheet did not take the answer.
    if (!(paid ? Buy() : Cancel()) && !settleOldestPending(paid))
      info("iap " + verb + ": no purchase sheet or pending payment to answer");
    return "";
  }
  if (verb == "delay") {
    double x = 0;
    ParseSeconds(a[1], x);
    // Set marks the settings as loaded, so without this the file's titles and prices would not be
    // read afterwards. Jobs already posted keep the delay they were given.
    StoreSettings::EnsureLoaded();
    StoreSettingsData settings = StoreSettings::Get();
    settings.initDelaySeconds = settings.purchaseDelaySeconds = x;
    StoreSettings::Set(settings);
    return "";
  }
  State& s = state();
  std::lock_guard lock(s.m);
  if (verb == "decline") s.nextBuy = NextBuy::Decline;
  if (verb == "pending") s.nextBuy = NextBuy::Pending;
  if (verb == "unavailable") s.nextUnavailable = true;
  if (verb == "init-fail") s.nextInitFails = true;
  info("iap " + verb + ": set for the next " +
       (verb == "init-fail"     ? "initialisation"
        : verb == "unavailable" ? "purchase"
                                : "\"Buy\""));
  return "";
}

void EnsureFrameStep() {
  // The weak reference makes repeated calls cheap and lets the holder be built again after
  // Shutdown has destroyed it.
  if (state().frameStep) return;
  World& w = World::Current();
  // Its own canvas, above the screens and the ads, as a phone's sheet is.
  GameObject* holder = w.Create("SandboxStore");
  w.DontDestroyOnLoad(holder);
  holder->AddComponent<Canvas>()->sortingOrder = 600;
  holder->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
  holder->AddComponent<StoreSheetView>();
  state().frameStep.reset(holder->AddComponent<SandboxStoreFrameStep>());
}

void Tick(double now) {
  // Pumped first, so callbacks from jobs that fall due now are delivered in this same call.
  worker().Pump(now, 2000);
  State& s = state();
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(s.m);
    // Swapping leaves an empty outbox for callbacks queued while these run, and keeps the list
    // being walked from changing.
    due.swap(s.outbox);
  }
  // Without the lock: a listener may call back in. What it causes is delivered next frame.
  for (auto& fn : due) fn();
  AdServices::SyncCover();
}

// Passes no time, so the clock stands still and only jobs already due can run. Their callbacks
// stay in the outbox until the next Tick.
bool WaitIdle(int timeoutMs) { return worker().Pump(std::nullopt, timeoutMs); }

int WorkerThreadId() { return worker().ThreadId(); }

void Shutdown() {
  // Joined before the state lock is taken: a job in progress may be waiting for that lock, and
  // joining while holding it would deadlock.
  worker().Stop();
  State& s = state();
  std::shared_ptr<StoreListener> listener;
  std::vector<std::function<void()>> undelivered;
  {
    std::lock_guard lock(s.m);
    ++s.generation;
    listener = std::move(s.listener);
    undelivered.swap(s.outbox);
    s.registered.clear();
    s.catalogue.clear();
    s.init = Init::None;
    s.sheet.reset();
    s.nextBuy = NextBuy::Approve;
    s.nextUnavailable = s.nextInitFails = false;
    s.file.Close();
  }
  undelivered.clear();  // outside the lock: they hold the listener, whose destructor may call in
  listener.reset();
  StoreSettings::Reset();
  // Destroying the holder removes the canvas and sheet view along with the frame step. The
  // reference is null when no step was made or it is already gone.
  if (Component* step = s.frameStep.get()) World::Current().DestroyImmediate(step->gameObject());
  s.frameStep.reset(nullptr);
  AdServices::SyncCover();
}

}  // namespace SandboxStore
}  // namespace engine::services
