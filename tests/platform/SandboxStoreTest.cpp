/*
 * Drives the sandbox store as a game and its player would, and checks the callbacks its listener
 * gets and the rows left in the transactions file. A test starts the store on a file in its own
 * temporary directory, steps frames so that answers can arrive, and answers the purchase sheet by
 * touch, direct call or script command. Delays pass with the frames, sixty to the second, so 0.25
 * s is fifteen of them. The store is static and outlives a recorder, so tests that go through
 * several cases shut it down between them. The last two tests check the settings parser and the
 * whole program without the fixture.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/ThreadId.h"
#include "platform/Widgets.h"
#include "platform/services/SandboxStore.h"
#include "platform/services/StoreSettings.h"
#include "support/EngineFixture.h"
#include "support/RunProgram.h"

using namespace engine;
using namespace engine::services;

namespace {

namespace fs = std::filesystem;

// Every callback as one line, with the thread it came on.
class StoreRecorder : public StoreListener {
 public:
  void OnInitialized(StoreController& c, StoreExtensions&) override {
    controller = &c;
    note("initialized");
  }
  void OnInitializeFailed(InitializationFailureReason r) override { note(std::string("init-failed ") + ReasonName(r)); }
  // The event and the transaction id are recorded before onPurchase runs, and the answer is
  // returned after it. A hook that ends the process therefore leaves the store without an answer.
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& a) override {
    note("purchase " + a.purchasedProduct.id);
    transactions.push_back(a.purchasedProduct.transactionId);
    if (onPurchase) onPurchase();
    return answer;
  }
  void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
    note("failed " + p.id + " " + ReasonName(r));
  }
  std::vector<std::string> events;
  // Filled together with events, but tests clear only events between steps. The two stop matching
  // by index then, while this one still covers each callback since the recorder was made.
  std::vector<int> threads;
  std::vector<std::string> transactions;
  // Borrowed from the store and null until OnInitialized has run, so a test that buys before
  // initialisation has to go through SandboxStore instead.
  StoreController* controller = nullptr;
  // Complete acknowledges the purchase on return; Pending leaves its row at "completed" until
  // ConfirmPendingPurchase is called with the transaction id.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  std::function<void()> onPurchase;

 private:
  // The thread is read here, inside the callback itself, because afterwards nothing would tell
  // which thread had made the call.
  void note(std::string e) {
    events.push_back(std::move(e));
    threads.push_back(CurrentThreadId());
  }
};

using Events = std::vector<std::string>;

// The file's rows as "product state", as another tool sees them.
std::vector<std::string> receiptRows(const std::string& path) {
  // An absent file, an absent table and an empty table all give an empty list, so a case that
  // expects no rows does not depend on the file having been created.
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Read-only, so that looking at the file can neither create it nor change it. Being a separate
  // connection, it sees only what the store has committed.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT product, state FROM transactions ORDER BY seq", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    // The statement has to go before the connection, since sqlite3_close refuses while one is
    // still open. Both calls accept null, which covers a failed prepare or open.
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

// A game component: it stops while something holds the game.
class Ticker : public ComponentT<Ticker> {
 public:
  void Update() override { ++frames; }
  int frames = 0;
};

class SandboxStoreTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // mkdtemp replaces the X's in place, so it needs a writable buffer and the result is read back
    // from the same string.
    std::string d = (fs::path(::testing::TempDir()) / "store-XXXXXX").string();
    ASSERT_NE(mkdtemp(d.data()), nullptr);
    dir_ = d;
    // The store's file sits beside the save and takes its name from it: "save.db" gives
    // "save.db.store.db".
    path_ = SandboxStore::TransactionsPathFor((dir_ / "save.db").string());
    // Taken on the thread that steps the frames, which is the one callbacks are expected on.
    main_ = CurrentThreadId();
    World::Current().Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    EngineFixture::TearDown();  // the store's worker and file go with the engine
    // With an error code the removal cannot throw, so a directory that won't go does not fail a
    // test that has passed.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Each product stands for one case of Settings: "coins.100" is priced there, "noads" is not
  // mentioned and falls back to the default price, and "coins.off" is marked as not for sale.
  static ConfigurationBuilder Products() {
    ConfigurationBuilder b;
    b.AddProduct("coins.100", ProductType::Consumable)
        .AddProduct("noads", ProductType::NonConsumable)
        .AddProduct("coins.off", ProductType::Consumable);
    return b;
  }
  static void Settings(double initDelay = 0.0) {
    StoreSettingsData s;
    s.initDelaySeconds = initDelay;
    // Fifteen frames. Tests look after a few frames to see that no answer has come yet, and run
    // twenty to be past it.
    s.purchaseDelaySeconds = 0.25;
    s.defaultPrice = "0.99";
    s.products["coins.100"] = {"100 coins", "1.99 USD", true};
    s.products["coins.off"] = {"", "", false};
    StoreSettings::Set(s);
  }
  // A fresh process's store on the file, initialised.
  std::shared_ptr<StoreRecorder> Start(const ConfigurationBuilder& products = Products(),
                                       PurchaseProcessingResult answer = PurchaseProcessingResult::Complete) {
    // The settings are put in place before Initialize, which works out prices and availability
    // from them. With no initial delay, two frames are enough for the answer to arrive.
    Settings();
    SandboxStore::Open(path_);
    auto r = std::make_shared<StoreRecorder>();
    r->answer = answer;
    SandboxStore::Initialize(r, products);
    Frames(2);
    return r;
  }
  std::shared_ptr<StoreRecorder> Restart(PurchaseProcessingResult answer = PurchaseProcessingResult::Complete) {
    // The file is left alone, so the new start finds the rows of the last one. The recorder is new
    // too, and its events hold only what came after the restart.
    SandboxStore::Shutdown();
    return Start(Products(), answer);
  }
  // A finger on a shown control, as a player would.
  void Tap(const std::string& name) {
    // Find passes over hidden objects, so a control that exists but isn't shown fails here as
    // well. The assertion leaves only Tap, and the calling test goes on.
    GameObject* g = World::Current().Find(name);
    ASSERT_NE(g, nullptr) << name << " is not shown";
    Rect r = ScreenRectOf(g);
    // Press and release get a frame each, so that the touch is seen going down before it is seen
    // coming up.
    Input::Press(r.x + r.width / 2, r.y + r.height / 2);
    Frames(1);
    Input::Release(r.x + r.width / 2, r.y + r.height / 2);
    Frames(1);
  }
  void ExpectAllOnMain(const StoreRecorder& r) {
    for (int t : r.threads) EXPECT_EQ(t, main_) << "a callback came on another thread";
  }

  fs::path dir_;
  std::string path_;
  int main_ = 0;
};

TEST_F(SandboxStoreTest, InitialisationIsWorkedOutOnTheWorkerAndAnsweredOnTheMainThread) {
  // Half a second is 30 frames: after 24 there must be no answer yet, and after 12 more, 36 in all
  // or 0.6 s, there must be one.
  Settings(0.5);
  SandboxStore::Open(path_);
  auto r = std::make_shared<StoreRecorder>();
  ConfigurationBuilder products = Products();
  // One registration with an empty id and one that repeats "coins.100" under another type. Three
  // products must remain below, with "coins.100" still a consumable.
  products.AddProduct("", ProductType::Consumable).AddProduct("coins.100", ProductType::NonConsumable);
  SandboxStore::Initialize(r, products);
  EXPECT_TRUE(r->events.empty()) << "the answer never comes inside the call";
  Frames(24);  // 0.4 s
  EXPECT_TRUE(r->events.empty());
  EXPECT_FALSE(SandboxStore::IsInitialized());
  Frames(12);
  EXPECT_EQ(r->events, Events{"initialized"});
  ExpectAllOnMain(*r);
  EXPECT_NE(SandboxStore::WorkerThreadId(), 0);
  EXPECT_NE(SandboxStore::WorkerThreadId(), main_);
  ASSERT_TRUE(SandboxStore::IsInitialized());

  // Registration order; an empty id is dropped and the first registration of an id wins.
  ASSERT_NE(r->controller, nullptr);
  std::vector<Product> all = r->controller->all();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, "coins.100");
  EXPECT_EQ(all[0].type, ProductType::Consumable);
  EXPECT_EQ(all[0].title, "100 coins");
  EXPECT_EQ(all[0].priceText, "1.99 USD");
  EXPECT_TRUE(all[0].availableToPurchase);
  EXPECT_EQ(all[1].id, "noads");
  EXPECT_EQ(all[1].type, ProductType::NonConsumable);
  EXPECT_EQ(all[1].priceText, "0.99") << "a product the settings don't price gets the default price";
  EXPECT_FALSE(r->controller->WithID("coins.off")->availableToPurchase);
  // WithID gives an optional, so an id that was never registered is an empty answer and not an
  // error.
  EXPECT_FALSE(r->controller->WithID("unknown").has_value());
}

TEST_F(SandboxStoreTest, InitialisationFailsWithItsReason) {
  struct Case {
    const char* name;
    bool initFailCommand;
    std::vector<std::string> products;
    Events expected;
  } cases[] = {
      {"told to fail", true, {"coins.100"}, {"init-failed PurchasingUnavailable"}},
      {"nothing registered", false, {}, {"init-failed NoProductsAvailable"}},
      {"nothing for sale", false, {"coins.off"}, {"init-failed NoProductsAvailable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the store of the case before, so that neither its listener nor its products can answer
    // for this one.
    SandboxStore::Shutdown();
    if (c.initFailCommand) {
      // Given while the store is shut down: the command is remembered through Open and takes
      // effect at the next Initialize.
      ASSERT_EQ(SandboxStore::RunCommand({"init-fail"}), "");
    }
    ConfigurationBuilder b;
    for (auto& id : c.products) b.AddProduct(id, ProductType::Consumable);
    // "coins.off" alone fails like an empty list, because Settings marks it unavailable and
    // nothing is left to sell.
    auto r = Start(b);
    EXPECT_EQ(r->events, c.expected);
    ExpectAllOnMain(*r);
    EXPECT_FALSE(SandboxStore::IsInitialized());
    EXPECT_TRUE(SandboxStore::Products().empty());
  }
  // A failed initialisation may be tried again; "init-fail" held for one only.
  SandboxStore::Shutdown();
  ASSERT_EQ(SandboxStore::RunCommand({"init-fail"}), "");
  // The same recorder is used for both attempts, so its events show the failure followed by the
  // success. No Shutdown is needed between them.
  auto r = Start();
  SandboxStore::Initialize(r, Products());
  Frames(2);
  EXPECT_EQ(r->events, (Events{"init-failed PurchasingUnavailable", "initialized"}));
}

// Each outcome, answered through the sheet's controls and through the script command.
TEST_F(SandboxStoreTest, APurchaseIsAnsweredThroughTheSheet) {
  struct Case {
    const char* name;
    const char* steer;    // set before buying, "" for none
    const char* control;  // the sheet's control a player uses
    const char* command;  // the script's way to the same answer
    Events expected;
    std::vector<std::string> recorded;
  } cases[] = {
      {"approved", "", "StoreBuy", "approve", {"purchase coins.100"}, {"coins.100 acknowledged"}},
      {"cancelled", "", "StoreCancel", "cancel", {"failed coins.100 UserCancelled"}, {}},
      {"declined", "decline", "StoreBuy", "approve", {"failed coins.100 PaymentDeclined"}, {"coins.100 failed"}},
      {"pending",
       "pending",
       "StoreBuy",
       "approve",
       {"failed coins.100 ExistingPurchasePending"},
       {"coins.100 pending"}},
  };
  // Four cases in two ways make eight runs, and both ways must end in the same events and the same
  // rows.
  for (bool byScript : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (byScript ? " by the script" : " by the controls"));
      SandboxStore::Shutdown();
      // Removed only after Shutdown has let go of it. Without this, the rows of earlier cases
      // would be counted with those of this one.
      fs::remove(path_);
      auto r = Start();
      ASSERT_EQ(r->events, Events{"initialized"});
      r->events.clear();
      // The steer decides how the payment turns out, not what the player does: "decline" and
      // "pending" are still answered with a buy.
      if (*c.steer) {
        ASSERT_EQ(SandboxStore::RunCommand({c.steer}), "");
      }
      auto* ticker = World::Current().Create("Game")->AddComponent<Ticker>();

      r->controller->InitiatePurchase("coins.100");
      Frames(2);
      ASSERT_TRUE(SandboxStore::Sheet().has_value());
      EXPECT_TRUE(Application::isCovered()) << "the sheet holds the game as a full-screen ad does";
      EXPECT_EQ(World::Current().Find("StoreSheetTitle")->GetComponent<Text>()->text, "100 coins");
      EXPECT_EQ(World::Current().Find("StoreSheetPrice")->GetComponent<Text>()->text, "1.99 USD");
      // The count with the sheet up. It must stay the same until the sheet is gone and be passed
      // afterwards.
      const int held = ticker->frames;
      Frames(3);
      EXPECT_EQ(ticker->frames, held) << "the game does not run under the sheet";

      if (byScript) {
        ASSERT_EQ(SandboxStore::RunCommand({c.command}), "");
      } else {
        Tap(c.control);
      }
      // The control names the player's answer in both passes, so this check also runs when the
      // script gave it. A cancel is left out, as it starts no payment.
      if (std::string(c.control) == "StoreBuy") {
        // Four frames, or six with the two a tap takes, are at most 0.1 s of the 0.25 s delay, so
        // the answer must still be outstanding.
        Frames(4);
        EXPECT_TRUE(r->events.empty()) << "a payment is answered only after the store's delay";
        EXPECT_NE(World::Current().Find("StoreSheetStatus"), nullptr);
        EXPECT_EQ(World::Current().Find("StoreBuy"), nullptr) << "no second answer while the first is worked out";
        EXPECT_EQ(ticker->frames, held);
      }
      // Brings the wait to at least 24 frames, 0.4 s, which is past the delay.
      Frames(20);
      EXPECT_EQ(r->events, c.expected);
      ExpectAllOnMain(*r);
      EXPECT_FALSE(SandboxStore::Sheet().has_value());
      EXPECT_EQ(World::Current().Find("StoreSheet"), nullptr);
      EXPECT_FALSE(Application::isCovered());
      EXPECT_EQ(receiptRows(path_), c.recorded);
      EXPECT_GT(ticker->frames, held) << "the game runs again";
      // The world is kept from case to case, so each ticker has to be removed before the next one
      // is made.
      World::Current().DestroyImmediate(ticker->gameObject());
    }
  }
}

TEST_F(SandboxStoreTest, ATouchOnTheDimmedGameDoesNotReachIt) {
  GameObject* canvas = World::Current().Create("GameCanvas");
  canvas->AddComponent<Canvas>();
  GameObject* b = World::Current().Create("GameButton", canvas);
  // Stretched over the whole canvas, so a touch at any point that got past the sheet would count
  // as a click.
  b->AddComponent<RectTransform>()->Fill();
  b->AddComponent<Image>();
  int clicks = 0;
  b->AddComponent<Button>()->AddListener([&] { ++clicks; });
  auto r = Start();
  r->controller->InitiatePurchase("coins.100");
  Frames(2);
  Input::Press(20, 20);  // the top of the screen: dimmed game, far from the sheet
  Frames(1);
  Input::Release(20, 20);
  Frames(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(SandboxStore::Sheet().has_value());
}

TEST_F(SandboxStoreTest, APurchaseTheStoreCannotTakeFailsWithoutASheet) {
  struct Case {
    const char* name;
    bool initialise;
    const char* steer;
    const char* product;
    const char* reason;
  } cases[] = {
      {"before initialisation", false, "", "coins.100", "PurchasingUnavailable"},
      {"purchasing unavailable", true, "unavailable", "coins.100", "PurchasingUnavailable"},
      {"unknown product", true, "", "gems", "ProductUnavailable"},
      {"not for sale", true, "", "coins.off", "ProductUnavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SandboxStore::Shutdown();
    std::shared_ptr<StoreRecorder> r;
    if (c.initialise) {
      r = Start();
    } else {
      // No frame runs between this start and the purchase, so the five seconds cannot have passed
      // and the store is still waiting.
      Settings(5.0);  // still initialising
      r = std::make_shared<StoreRecorder>();
      SandboxStore::Initialize(r, Products());
    }
    r->events.clear();
    if (*c.steer) {
      ASSERT_EQ(SandboxStore::RunCommand({c.steer}), "");
    }
    // Called on the store and not through the controller, which is still null in the case before
    // initialisation.
    SandboxStore::InitiatePurchase(c.product);
    EXPECT_FALSE(SandboxStore::Sheet().has_value());
    EXPECT_TRUE(r->events.empty()) << "failures too come through the frame step";
    Frames(1);
    EXPECT_EQ(r->events, Events{std::string("failed ") + c.product + " " + c.reason});
    ExpectAllOnMain(*r);
    EXPECT_FALSE(Application::isCovered());
  }
  // "unavailable" holds for one purchase only.
  ASSERT_EQ(SandboxStore::RunCommand({"unavailable"}), "");
  // The first purchase uses up the command and fails; the second puts up the sheet. The store is
  // still initialised from the last case of the loop.
  SandboxStore::InitiatePurchase("coins.100");
  SandboxStore::InitiatePurchase("coins.100");
  EXPECT_TRUE(SandboxStore::Sheet().has_value());
}

TEST_F(SandboxStoreTest, AConsumableBoughtTwiceIsTwoPurchasesANonConsumableOne) {
  auto r = Start();
  auto buy = [&](const char* id) {
    r->controller->InitiatePurchase(id);
    // The sheet can be answered in the same frame it was asked for. For the second "noads" there
    // is none, and the command then has nothing to answer, which is not an error.
    SandboxStore::RunCommand({"approve"});
    Frames(20);
  };
  buy("coins.100");
  buy("coins.100");
  buy("noads");
  buy("noads");
  EXPECT_EQ(r->events, (Events{"initialized", "purchase coins.100", "purchase coins.100", "purchase noads",
                               "failed noads DuplicateTransaction"}));
  ASSERT_EQ(r->transactions.size(), 3u);
  // Two purchases of one product need ids of their own, or a game that keeps track of ids would
  // grant only the first.
  EXPECT_NE(r->transactions[0], r->transactions[1]);
  EXPECT_EQ(receiptRows(path_),
            (std::vector<std::string>{"coins.100 acknowledged", "coins.100 acknowledged", "noads acknowledged"}));

  // A second sheet while one is up is refused.
  r->events.clear();
  // The first call puts up a sheet that is never answered, so the only event is the refusal of the
  // second.
  r->controller->InitiatePurchase("coins.100");
  r->controller->InitiatePurchase("coins.100");
  Frames(1);
  EXPECT_EQ(r->events, Events{"failed coins.100 ExistingPurchasePending"});
}

TEST_F(SandboxStoreTest, APendingPaymentSettlesLater) {
  for (bool paid : {true, false}) {
    SCOPED_TRACE(paid ? "paid" : "failed");
    SandboxStore::Shutdown();
    fs::remove(path_);
    auto r = Start();
    SandboxStore::RunCommand({"pending"});
    r->controller->InitiatePurchase("coins.100");
    // Buying with "pending" set closes the sheet but leaves the payment open, with its row at
    // "pending".
    SandboxStore::Buy();
    Frames(20);
    r->events.clear();
    r->controller->InitiatePurchase("coins.100");
    Frames(1);
    EXPECT_EQ(r->events, Events{"failed coins.100 ExistingPurchasePending"})
        << "no second purchase while one is unsettled";

    r->events.clear();
    // With no sheet up, the command settles the pending payment instead.
    ASSERT_EQ(SandboxStore::RunCommand({paid ? "approve" : "cancel"}), "");
    Frames(20);
    EXPECT_EQ(r->events, Events{paid ? "purchase coins.100" : "failed coins.100 UserCancelled"});
    ExpectAllOnMain(*r);
    // A pending payment that is cancelled keeps its row as "failed", unlike a cancel on the sheet,
    // which leaves no row at all.
    EXPECT_EQ(receiptRows(path_), std::vector<std::string>{paid ? "coins.100 acknowledged" : "coins.100 failed"});
  }
}

// The listener is killed before it answers: the purchase is paid, not acknowledged.
TEST_F(SandboxStoreTest, AnUnacknowledgedPurchaseIsDeliveredAgainAfterAKill) {
  // fork copies only the calling thread, so a running worker would be missing in the child, and an
  // open SQLite connection must not be carried across. The child opens a store of its own.
  SandboxStore::Shutdown();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto r = Start();
    // SIGKILL cannot be caught, so no destructor or shutdown runs and the file keeps just what was
    // committed before the listener was called.
    r->onPurchase = [] { kill(getpid(), SIGKILL); };
    r->controller->InitiatePurchase("coins.100");
    SandboxStore::Buy();
    Frames(30);
    // Reached only if the purchase never arrived. _exit leaves without running the test
    // framework's own ending in the child, and the code 3 shows up in the parent's check.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  EXPECT_EQ(receiptRows(path_), std::vector<std::string>{"coins.100 completed"});

  // Two ways to acknowledge: answer Complete, or answer Pending and confirm once granted.
  for (bool confirmLater : {false, true}) {
    SCOPED_TRACE(confirmLater ? "confirmed later" : "answered complete");
    auto r = Restart(confirmLater ? PurchaseProcessingResult::Pending : PurchaseProcessingResult::Complete);
    EXPECT_EQ(r->events, (Events{"initialized", "purchase coins.100"}));
    ExpectAllOnMain(*r);
    ASSERT_EQ(r->transactions.size(), 1u);
    const std::string id = r->transactions[0];
    if (confirmLater) {
      EXPECT_EQ(receiptRows(path_), std::vector<std::string>{"coins.100 completed"});
      // The first confirmation moves the row from "completed" to "acknowledged"; the second finds
      // nothing waiting and returns false.
      EXPECT_TRUE(SandboxStore::ConfirmPendingPurchase(id));
      EXPECT_FALSE(SandboxStore::ConfirmPendingPurchase(id)) << "only once";
    }
    EXPECT_EQ(receiptRows(path_), std::vector<std::string>{"coins.100 acknowledged"});
    r = Restart();
    EXPECT_EQ(r->events, Events{"initialized"}) << "an acknowledged purchase is not delivered again";
    // Back to unacknowledged for the second way.
    SandboxStore::Shutdown();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The file holds a single row, so no condition is needed. It makes the purchase look
    // unanswered again for the next pass.
    sqlite3_exec(db, "UPDATE transactions SET state = 'completed'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

TEST_F(SandboxStoreTest, AnUnusableFileIsMovedAsideAndANewOneNeverReusesItsIds) {
  auto r = Start();
  r->controller->InitiatePurchase("coins.100");
  SandboxStore::Buy();
  Frames(20);
  ASSERT_EQ(r->transactions.size(), 1u);
  const std::string lost = r->transactions[0];
  SandboxStore::Shutdown();
  // Overwrites the database with 4096 bytes that lack the SQLite header, so it cannot be read as
  // one.
  testrun::WriteFile(path_, std::string(4096, 'x'));
  r = Start();
  bool aside = false;
  // The name is matched by its beginning only, because what follows "corrupt-" is not fixed here.
  for (const auto& e : fs::directory_iterator(dir_))
    aside |= e.path().filename().string().starts_with("save.db.store.db.corrupt-");
  EXPECT_TRUE(aside);
  EXPECT_EQ(CountLog("is unusable"), 1u);
  r->controller->InitiatePurchase("coins.100");
  SandboxStore::Buy();
  Frames(20);
  ASSERT_EQ(r->transactions.size(), 1u);
  EXPECT_EQ(receiptRows(path_), std::vector<std::string>{"coins.100 acknowledged"});
  EXPECT_NE(r->transactions[0], lost) << "the game may have granted the lost file's ids";
}

TEST_F(SandboxStoreTest, TheScriptCommandChecksItsArguments) {
  // Good commands are only checked and not run, so none of them leaves a steer or a delay behind.
  // An empty string means accepted.
  for (std::vector<std::string> ok : {std::vector<std::string>{"approve"},
                                      {"cancel"},
                                      {"decline"},
                                      {"pending"},
                                      {"unavailable"},
                                      {"init-fail"},
                                      {"delay", "0"},
                                      {"delay", "2.5"}})
    EXPECT_EQ(SandboxStore::CheckCommand(ok), "") << ok[0];
  // These are run, to show that a refusal comes back as text. With "601" refused and "2.5"
  // accepted, a delay has an upper limit and may have a fraction.
  for (std::vector<std::string> bad : {std::vector<std::string>{},
                                       {"buy"},
                                       {"approve", "now"},
                                       {"delay"},
                                       {"delay", "-1"},
                                       {"delay", "soon"},
                                       {"delay", "601"}})
    EXPECT_NE(SandboxStore::RunCommand(bad), "") << testing::PrintToString(bad);
  // Nothing to answer is not an error.
  EXPECT_EQ(SandboxStore::RunCommand({"approve"}), "");
  // Exactly one line also shows that "approve now" was refused before it was acted on.
  EXPECT_EQ(CountLog("no purchase sheet or pending payment"), 1u);
}

TEST(SandboxStoreSettings, StoreJsonSetsDelaysAndWhatTheStoreKnowsOfEachProduct) {
  StoreSettingsData s;
  std::string error;
  // Three kinds of entry are mixed: good values, a delay given as text, which keeps its default,
  // and a product that is a number, which is dropped and leaves only "gems".
  ASSERT_TRUE(StoreSettings::Parse(R"({"store": {"init_delay_seconds": 2, "purchase_delay_seconds": "slow",
      "default_price": "1 EUR", "products": {"gems": {"title": "Gems", "price": "4.99 EUR", "available": false},
      "odd": 7}}})",
                                   s, error));
  EXPECT_EQ(s.initDelaySeconds, 2.0);
  EXPECT_EQ(s.purchaseDelaySeconds, 1.0) << "a field of the wrong type keeps its value";
  EXPECT_EQ(s.defaultPrice, "1 EUR");
  ASSERT_EQ(s.products.size(), 1u);
  EXPECT_EQ(s.products["gems"].title, "Gems");
  EXPECT_EQ(s.products["gems"].price, "4.99 EUR");
  EXPECT_FALSE(s.products["gems"].available);
  EXPECT_FALSE(StoreSettings::Parse("[1, 2", s, error));
  // The shipped file reads.
  std::ifstream in(std::string(RINGFALL_DATA) + "/store.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  StoreSettingsData shipped;
  EXPECT_TRUE(StoreSettings::Parse(text, shipped, error)) << error;
}

TEST(SandboxStoreProgram, TheProgramTakesTheIapCommandAndKeepsItsFileBesideTheSave) {
  testrun::TempDir dir;
  // The approve comes with no sheet up, so the good script must still end with 0; an unknown word
  // in the bad one ends the program with 2.
  testrun::WriteFile(dir / "good.txt", "iap decline\niap delay 0.2\niap approve\nwait 2\n");
  testrun::WriteFile(dir / "bad.txt", "iap refund\n");
  auto good =
      testrun::RunRingfall({"--headless", "--frames", "5", "--store", dir / "save.db", "--script", dir / "good.txt"});
  EXPECT_EQ(good.exitCode, 0) << good.output;
  EXPECT_TRUE(fs::exists(dir / "save.db.store.db"));
  auto bad =
      testrun::RunRingfall({"--headless", "--frames", "5", "--store", dir / "save.db", "--script", dir / "bad.txt"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("iap needs"), std::string::npos) << bad.output;
}

}  // namespace
