/*
 * Checks a queue that carries calls from other threads to the thread that owns it. A call posted
 * by the owner runs inside Post, while one posted elsewhere waits for the owner's next step;
 * either way it stays counted until a later step removes it. The tests step the queue directly or
 * through a component's frames, and join the posting thread before they read results. The last
 * test covers the event type whose handlers the calls carry.
 */
#include <stdexcept>
#include <thread>

#include "diagnostics/MainThreadQueue.h"
#include "diagnostics/QueueOwner.h"
#include "support/EngineFixture.h"

namespace {
// Builds a call that notes its name in ran when it runs. The handler keeps the bare pointer, so
// the vector must outlive the call; with null it does nothing.
QueuedCallPtr Call(const std::string& name, int priority, std::vector<std::string>* ran = nullptr) {
  Event<EventArgs> h(name, [ran, name](void*, const EventArgs&) {
    if (ran) ran->push_back(name);
  });
  return std::make_shared<QueuedCall>(h, EventArgs{}, priority);
}

std::vector<int> Priorities(MainThreadQueue& q) {
  std::vector<int> out;
  for (auto& h : q.Snapshot()) out.push_back(h->_priority);
  return out;
}

class MainThreadQueueTest : public EngineFixture {};
}  // namespace

class QueueOwnerForTest : public QueueOwner {
 public:
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<QueueOwnerForTest>(*this); }
};

namespace {}  // namespace

// The expected order is not a sorted one. Adding 3 to {1, 2, 5} passes 1 and 2, stops at 5 and
// lands before 2, giving {1, 3, 2, 5}. With nothing passed it goes to the front, and a priority
// above the rest goes to the end, which is how the queued lists keep the order written here.
TEST_F(MainThreadQueueTest, InsertionLandsBeforeTheLastEntryPassed) {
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
    MainThreadQueue q;
    for (int p : c.queued) q.Insert(Call("c", p));
    q.Insert(Call("new", c.added));
    EXPECT_EQ(Priorities(q), c.want);
    EXPECT_EQ(q._callCount, int(c.want.size()));
  }
}

TEST_F(MainThreadQueueTest, OwnerThreadPostRunsAtOnceAndIsRemovedNextStep) {
  MainThreadQueue q;
  std::vector<std::string> ran;
  EXPECT_FALSE(q.Post(nullptr));
  ASSERT_TRUE(q.Post(Call("OnReward", 2, &ran)));
  EXPECT_EQ(ran, (std::vector<std::string>{"OnReward"}));
  // The refused null added nothing, and the call that has already run still counts.
  EXPECT_EQ(q._callCount, 1);
  q.onUpdate();
  EXPECT_EQ(q._callCount, 0);
  EXPECT_EQ(CountLog("[Thread Sync Call] :(0) call: OnReward, priority : 2"), 1u);
  EXPECT_EQ(CountLog("[Thread Sync Queue] :(0) call: OnReward, priority : 2"), 1u);
}

TEST_F(MainThreadQueueTest, PostFromAnotherThreadRunsOnTheOwnerNextFrame) {
  auto* owner = engine::World::Current().Create("AdmobUtil")->AddComponent<QueueOwnerForTest>();
  std::vector<std::string> ran;
  std::thread::id runner;
  Event<EventArgs> h("OnClose", [&](void* sender, const EventArgs& a) {
    // The cast needs exactly a std::string, so the sender wraps its literal in one; a plain char
    // pointer would make any_cast throw.
    ran.push_back("OnClose:" + std::any_cast<std::string>(a.Data));
    runner = std::this_thread::get_id();
  });
  Frames(1);  // the owner's first frame
  std::thread([&] {
    owner->callQueue->Post(std::make_shared<QueuedCall>(h, EventArgs(std::nullopt, std::string("x")), 3));
  }).join();
  EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"OnClose:x"}));
  EXPECT_EQ(runner, std::this_thread::get_id());
  EXPECT_EQ(owner->callQueue->_callCount, 1);
  Frames(1);
  EXPECT_EQ(owner->callQueue->_callCount, 0);
}

TEST_F(MainThreadQueueTest, RewardPostedAfterAWaitingCloseRunsFirst) {
  MainThreadQueue q;
  std::vector<std::string> ran;
  // Posting from another thread keeps both calls waiting; on this thread OnClose would run at
  // once. Priority 2 then lands before the waiting 3.
  std::thread([&] {
    q.Post(Call("OnClose", 3, &ran));
    q.Post(Call("OnReward", 2, &ran));
  }).join();
  // Four steps give each of the two calls one to run in and one to be removed in.
  for (int i = 0; i < 4; ++i) q.RunStep();
  EXPECT_EQ(ran, (std::vector<std::string>{"OnReward", "OnClose"}));
  EXPECT_EQ(q._callCount, 0);
}

TEST_F(MainThreadQueueTest, ACallThatThrowsIsLoggedTwiceAndCountsAsRun) {
  MainThreadQueue q;
  Event<EventArgs> h("Boom", [](void*, const EventArgs&) { throw std::runtime_error("bad payload"); });
  auto call = std::make_shared<QueuedCall>(h, EventArgs{}, 0);
  std::thread([&] { q.Post(call); }).join();
  // The exception stays inside the step, and the call is marked completed all the same, so the
  // next step can remove it.
  q.RunStep();
  EXPECT_TRUE(call->completed);
  EXPECT_EQ(CountLog("[Thread Sync Call] :(0) call: Boom Exception, message : bad payload"), 1u);
  EXPECT_EQ(CountLog("  at Boom"), 1u);
  q.RunStep();
  EXPECT_EQ(q._callCount, 0);
  MainThreadQueue::WaitUntilRun(call, 1000);  // already run: returns at once
}

TEST_F(MainThreadQueueTest, SubscribersChangeSafelyFromManyThreads) {
  Event<EventArgs> ev;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        ev.Add(
            "s" + std::to_string(t), [&](void*, const EventArgs&) { ++calls; }, &ev);
        ev.Invoke(nullptr, {});
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ev.count(), 1600u);
  // How many calls the racing Invokes made depends on timing, so the count starts again from zero
  // for one Invoke over the final 8 * 200 = 1600 subscribers.
  calls = 0;
  ev.Invoke(nullptr, {});
  EXPECT_EQ(calls, 1600);
  // Remove takes out one of the 200 entries named s3, while RemoveOwner drops every entry added
  // with that owner.
  ev.Remove("s3", &ev);
  EXPECT_EQ(ev.count(), 1599u);
  ev.RemoveOwner(&ev);
  EXPECT_TRUE(ev.empty());
}
