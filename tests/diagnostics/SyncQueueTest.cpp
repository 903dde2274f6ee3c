/*
 * Checks SyncHandlerManager, which hands calls from other threads to its owner thread, and
 * SyncEventHandler, the subscriber list those calls carry. Its cases match those of
 * MainThreadQueueTest.cpp one for one, so a change to the behaviour expected here probably
 * concerns that file too. A call goes from SyncCallHandler into the priority list, is run by the
 * owner, at once or in a later step, and leaves the list in a step after that.
 */
#include <stdexcept>
#include <thread>

#include "diagnostics/SyncBehaviour.h"
#include "diagnostics/SyncHandlerManager.h"
#include "support/EngineFixture.h"

namespace {
// Each call gets a handler of its own that appends name to ran. The vector is held by pointer and
// has to live until the call has run; leave it null where only the order in the list matters.
SyncHandlerPtr Call(const std::string& name, int priority, std::vector<std::string>* ran = nullptr) {
  SyncEventHandler<SyncEventArgs> h(name, [ran, name](void*, const SyncEventArgs&) {
    if (ran) ran->push_back(name);
  });
  return std::make_shared<SyncHandler>(h, SyncEventArgs{}, priority);
}

std::vector<int> Priorities(SyncHandlerManager& q) {
  std::vector<int> out;
  for (auto& h : q.Snapshot()) out.push_back(h->_priority);
  return out;
}

class SyncQueueTest : public EngineFixture {};
}  // namespace

class SyncOwnerForTest : public SyncBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SyncOwnerForTest>(*this); }
};

namespace {}  // namespace

// Take 2 added to {0, 3}: the scan passes 0, stops at 3, and the new entry goes before 0, giving
// {2, 0, 3} where a sorted list would have {0, 2, 3}. Added to {3}, it passes nothing and goes
// first.
TEST_F(SyncQueueTest, InsertionLandsBeforeTheLastEntryPassed) {
  struct Case {
    std::vector<int> queued;
    int added;
    std::vector<int> want;
  };
  for (const Case& c : std::vector<Case>{{{0, 3}, 2, {2, 0, 3}},
                                         {{3}, 2, {2, 3}},
                                         {{0, 0}, 0, {0, 0, 0}},
                                         {{}, 1, {1}},
                                         {{1, 2, 5}, 3, {1, 3, 2, 5}}}) {
    SyncHandlerManager q;
    // The queued priorities never fall, so each goes to the end and the list starts out as written
    // in the case.
    for (int p : c.queued) q.AddCallHandler(Call("c", p));
    q.AddCallHandler(Call("new", c.added));
    EXPECT_EQ(Priorities(q), c.want);
    EXPECT_EQ(q._handlerCount, int(c.want.size()));
  }
}

TEST_F(SyncQueueTest, OwnerThreadPostRunsAtOnceAndIsRemovedNextStep) {
  SyncHandlerManager q;
  std::vector<std::string> ran;
  EXPECT_FALSE(q.SyncCallHandler(nullptr));
  ASSERT_TRUE(q.SyncCallHandler(Call("OnReward", 2, &ran)));
  // The handler has run before SyncCallHandler returns, because this thread created the manager.
  EXPECT_EQ(ran, (std::vector<std::string>{"OnReward"}));
  EXPECT_EQ(q._handlerCount, 1);
  // This step only clears away the finished call: the log still holds a single line of each kind
  // afterwards.
  q.onUpdate();
  EXPECT_EQ(q._handlerCount, 0);
  EXPECT_EQ(CountLog("[Thread Sync Call] :(0) call: OnReward, priority : 2"), 1u);
  EXPECT_EQ(CountLog("[Thread Sync Queue] :(0) call: OnReward, priority : 2"), 1u);
}

TEST_F(SyncQueueTest, PostFromAnotherThreadRunsOnTheOwnerNextFrame) {
  auto* owner = engine::World::Current().Create("AdmobUtil")->AddComponent<SyncOwnerForTest>();
  std::vector<std::string> ran;
  std::thread::id runner;
  SyncEventHandler<SyncEventArgs> h("OnClose", [&](void* sender, const SyncEventArgs& a) {
    ran.push_back("OnClose:" + std::any_cast<std::string>(a.Data));
    runner = std::this_thread::get_id();
  });
  Frames(1);  // the owner's first frame
  // The join makes the later reads of ran and runner well ordered, as neither has a lock of its
  // own.
  std::thread([&] {
    owner->_syncHandlerManager->SyncCallHandler(
        std::make_shared<SyncHandler>(h, SyncEventArgs(std::nullopt, std::string("x")), 3));
  }).join();
  EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"OnClose:x"}));
  EXPECT_EQ(runner, std::this_thread::get_id());
  // Running and removal fall in different frames, so the count is still 1 in the frame that ran
  // the call.
  EXPECT_EQ(owner->_syncHandlerManager->_handlerCount, 1);
  Frames(1);
  EXPECT_EQ(owner->_syncHandlerManager->_handlerCount, 0);
}

TEST_F(SyncQueueTest, RewardPostedAfterAWaitingCloseRunsFirst) {
  SyncHandlerManager q;
  std::vector<std::string> ran;
  // Both posts must come from a thread other than the owner's, or each call would run as it is
  // posted and the priorities would decide nothing.
  std::thread([&] {
    q.SyncCallHandler(Call("OnClose", 3, &ran));
    q.SyncCallHandler(Call("OnReward", 2, &ran));
  }).join();
  for (int i = 0; i < 4; ++i) q.CallHandlerList();
  EXPECT_EQ(ran, (std::vector<std::string>{"OnReward", "OnClose"}));
  EXPECT_EQ(q._handlerCount, 0);
}

TEST_F(SyncQueueTest, ACallThatThrowsIsLoggedTwiceAndCountsAsRun) {
  SyncHandlerManager q;
  SyncEventHandler<SyncEventArgs> h("Boom",
                                    [](void*, const SyncEventArgs&) { throw std::runtime_error("bad payload"); });
  auto call = std::make_shared<SyncHandler>(h, SyncEventArgs{}, 0);
  // Posted from elsewhere so that the exception is raised in CallHandlerList below and not inside
  // the post.
  std::thread([&] { q.SyncCallHandler(call); }).join();
  q.CallHandlerList();
  // A failed call must still count as completed, or a thread waiting for it in SyncCallWait would
  // not be released by its run.
  EXPECT_TRUE(call->completed);
  EXPECT_EQ(CountLog("[Thread Sync Call] :(0) call: Boom Exception, message : bad payload"), 1u);
  EXPECT_EQ(CountLog("  at Boom"), 1u);
  q.CallHandlerList();
  EXPECT_EQ(q._handlerCount, 0);
  SyncHandlerManager::SyncCallWait(call, 1000);  // already run: returns at once
}

TEST_F(SyncQueueTest, SubscribersChangeSafelyFromManyThreads) {
  SyncEventHandler<SyncEventArgs> ev;
  // Atomic because several threads invoke the handlers at the same time.
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  // t is captured by value, since the loop goes on changing it while the threads run.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        ev.Add(
            "s" + std::to_string(t), [&](void*, const SyncEventArgs&) { ++calls; }, &ev);
        ev.Invoke(nullptr, {});
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ev.count(), 1600u);
  calls = 0;
  ev.Invoke(nullptr, {});
  EXPECT_EQ(calls, 1600);
  // The name s3 was added 200 times, yet one Remove lowers the count by just one, to 1599.
  ev.Remove("s3", &ev);
  EXPECT_EQ(ev.count(), 1599u);
  ev.RemoveOwner(&ev);
  EXPECT_TRUE(ev.empty());
}
