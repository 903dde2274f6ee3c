/*
 * Checks the engine's world by running it a few frames at a time: when components wake, update and
 * go, how scenes, templates, batches and delayed destroys behave, and how coroutines and the clock
 * pass time. Most tests put a Recorder on an object, and its hooks write to one shared list that
 * is compared with the expected order. Sixty frames make a second, so the expected frame counts
 * follow from the delays. Destroy works at the end of a frame and DestroyImmediate at once, a
 * difference many of the expectations rest on.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Random.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Shared by all the recorders, so the order between different objects can be seen too. It outlives
// each test and is cleared in SetUp and wherever a test starts a new stretch.
std::vector<std::string> g_events;

// Records each hook it sees as "name:hook".
class Recorder : public ComponentT<Recorder> {
 public:
  // Tests set this after AddComponent has returned, so a hook that ran inside that call would be
  // recorded under "r".
  std::string id = "r";
  void Awake() override { g_events.push_back(id + ":Awake"); }
  void OnEnable() override { g_events.push_back(id + ":OnEnable"); }
  void OnDisable() override { g_events.push_back(id + ":OnDisable"); }
  void Start() override { g_events.push_back(id + ":Start"); }
  void Update() override { g_events.push_back(id + ":Update"); }
  void LateUpdate() override { g_events.push_back(id + ":LateUpdate"); }
  void OnApplicationPause(bool p) override { g_events.push_back(id + (p ? ":Pause" : ":Resume")); }
  void OnApplicationQuit() override { g_events.push_back(id + ":Quit"); }
  void OnDestroy() override { g_events.push_back(id + ":OnDestroy"); }
};

class WorldTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Cleared after the engine is set up, so nothing recorded by an earlier test or its teardown
    // is counted.
    g_events.clear();
  }
};
}  // namespace

TEST_F(WorldTest, LifecycleRunsInEngineOrder) {
  GameObject* g = World::Current().Create("a");
  g->AddComponent<Recorder>();
  Frames(1);
  // The pause, resume and quit hooks run inside these calls, without a frame in between.
  Engine::SetPaused(true);
  Engine::SetPaused(false);
  Engine::NotifyQuit();
  // The object still gets the Update and LateUpdate of the coming frame, then OnDisable and
  // OnDestroy at its end.
  World::Current().Destroy(g);
  EXPECT_EQ(World::Current().Find("a"), g) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(World::Current().Find("a"), nullptr);
  std::vector<std::string> want = {"r:Awake",  "r:OnEnable", "r:Start",  "r:Update",     "r:LateUpdate", "r:Pause",
                                   "r:Resume", "r:Quit",     "r:Update", "r:LateUpdate", "r:OnDisable",  "r:OnDestroy"};
  EXPECT_EQ(g_events, want);
}

TEST_F(WorldTest, HiddenObjectsSleepAndWakeWithTheirParents) {
  World& w = World::Current();
  GameObject* parent = w.Create("parent");
  // Hidden before the child exists, so the child's component is added to an object that is not
  // active and its waking is put off.
  parent->SetActive(false);
  GameObject* child = w.Create("child", parent);
  child->AddComponent<Recorder>()->id = "c";
  Frames(2);
  EXPECT_TRUE(g_events.empty()) << "a component under a hidden parent neither wakes nor updates";
  EXPECT_FALSE(child->activeInHierarchy());
  // Find passes over objects that are hidden, by themselves or through a parent, unless its second
  // argument is true.
  EXPECT_EQ(w.Find("child"), nullptr);
  EXPECT_EQ(w.Find("child", true), child);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
  g_events.clear();
  parent->SetActive(false);
  // OnDisable comes from within SetActive; no frame has run since the list was cleared.
  EXPECT_EQ(g_events, (std::vector<std::string>{"c:OnDisable"}));
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPosition) {
  World& w = World::Current();
  GameObject* a = w.Create("a");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalRotation(Quat::Euler(0, 90, 0));
  GameObject* b = w.Create("b");
  b->SetLocalPosition({10, 0, 5});
  // The offset from a is (0, 0, 5). Under a's turn of 90 degrees that becomes (-5, 0, 0) locally,
  // and when a is turned to 180 degrees it points along +x, which puts b at (15, 0, 0).
  b->SetParent(a, true);
  Vec3 p = b->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  a->SetLocalRotation(Quat::Euler(0, 180, 0));  // turning the parent swings the child around it
  p = b->position();
  EXPECT_NEAR(p.x, 15, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // The angles must survive the way through a quaternion, and 200 has to come back as 200 and not
  // as -160.
  Vec3 e = Quat::Euler(10, 200, 30).EulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

TEST_F(WorldTest, InstantiateCopiesComponentsAndChildren) {
  GameObject* tmpl = World::Templates().Create("tmpl");
  tmpl->tag = "Fail";
  tmpl->AddComponent<Recorder>()->id = "t";
  World::Templates().Create("kid", tmpl)->SetLocalPosition({1, 2, 3});
  EXPECT_TRUE(g_events.empty()) << "templates never wake";
  // The copy wakes inside this call, with its id already copied: the events below read "t" and not
  // the default "r". Start is not among them, since no frame has run.
  GameObject* copy = World::Current().Instantiate(tmpl);
  EXPECT_EQ(copy->name, "tmpl(Clone)");
  EXPECT_EQ(copy->tag, "Fail");
  // Only the root gets "(Clone)" added to its name; the child is still found as "kid".
  ASSERT_NE(copy->FindChild("kid"), nullptr);
  EXPECT_EQ(copy->FindChild("kid")->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(g_events, (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
}

TEST_F(WorldTest, SceneReloadKeepsSurvivorsAndClassWideState) {
  // Static so that the scene's builder, which captures nothing, can reach the count. It is set to
  // zero below because a static keeps its value when the test is repeated in one process.
  static int builds = 0;
  static int classWide = 0;
  builds = 0;
  SceneManager::Register("Game", [] {
    ++builds;
    World::Current().Create("sceneObject")->AddComponent<Recorder>()->id = "s";
  });
  ASSERT_TRUE(SceneManager::LoadNow(0));
  GameObject* keep = World::Current().Create("keeper");
  World::Current().DontDestroyOnLoad(keep);
  classWide = 7;
  Frames(1);
  // True means the scene is known and the load is queued; the builder has not run again yet.
  ASSERT_TRUE(SceneManager::LoadScene("Game"));
  EXPECT_EQ(builds, 1) << "a load waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(SceneManager::loadCount(), 2);
  EXPECT_EQ(World::Current().Find("keeper"), keep);
  // The first scene's recorder went with its scene, so only the new one is left.
  EXPECT_EQ(World::Current().FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(classWide, 7);
  // An unknown name and an index past the registered scenes are both refused.
  EXPECT_FALSE(SceneManager::LoadScene("Nope"));
  EXPECT_FALSE(SceneManager::LoadScene(5));
}

TEST_F(WorldTest, ALoadedSceneIsDrawnOnlyAfterItsObjectsStarted) {
  // Its objects' first look is what their Start makes of them; a frame drawn before would show
  // the scene as built (the menu of a scene that goes straight into play).
  SceneManager::Register("Game", [] { World::Current().Create("sceneObject")->AddComponent<Recorder>()->id = "s"; });
  // Drawing is written to the same list as the hooks, so its place among them can be read off.
  Engine::SetRenderHook([] { g_events.push_back("draw"); });
  struct Case {
    const char* name;
    std::function<void()> load;
  } cases[] = {{"the first load", [] { SceneManager::LoadNow(0); }},
               {"a load asked for during a frame", [this] {
                  World::Current().Create("asker")->AddComponent<Recorder>()->id = "a";
                  // Lets the asker start and a frame go by, so that the load is asked for in a
                  // running game and not at its beginning.
                  Frames(1);
                  SceneManager::LoadScene(0);
                }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.load();
    // A Start found below must come from the scene just loaded, since the scene of the case before
    // has already started.
    g_events.clear();
    Frames(1);
    auto draw = std::find(g_events.begin(), g_events.end(), "draw");
    ASSERT_NE(draw, g_events.end());
    // The search stops at the first draw, so a Start that came later would not be found.
    EXPECT_NE(std::find(g_events.begin(), draw, "s:Start"), draw) << "started before the frame is drawn";
  }
  // The hook is held by the engine and not by the world, so it is taken off here before it can be
  // called in another test.
  Engine::SetRenderHook(nullptr);
}

TEST_F(WorldTest, DestroyingFromInsideAHookIsSafe) {
  struct SelfDestroyer : ComponentT<SelfDestroyer> {
    void Update() override { World::Current().DestroyImmediate(gameObject()); }
  };
  World& w = World::Current();
  // Three in a row, so the update pass loses the object it is visiting and still has to reach the
  // next ones.
  for (int i = 0; i < 3; ++i) w.Create("x")->AddComponent<SelfDestroyer>();
  GameObject* later = w.Create("later");
  later->AddComponent<Recorder>();
  Frames(2);
  EXPECT_EQ(w.Find("x"), nullptr);
  EXPECT_EQ(w.ObjectCount(), 1u);
  Weak<Recorder> weak(later->GetComponent<Recorder>());
  // Half a second is 30 frames: after 20 the object is still there, after 40 it is gone.
  w.Destroy(later, 0.5f);
  Frames(20);
  EXPECT_TRUE(weak) << "a delayed destroy waits its time";
  Frames(20);
  EXPECT_FALSE(weak);
}

// A big unload leaves its memory to be freed over the next frames: the objects must read as gone
// from the end of their frame on all the same, and a shutdown frees what is left.
TEST_F(WorldTest, DestroyedObjectsAreGoneAtOnceThoughFreedLater) {
  World& w = World::Current();
  std::vector<ObjectRef> refs;
  std::vector<Weak<Recorder>> comps;
  // These watch the memory itself, while refs and comps already read as empty once an object is
  // destroyed. That is why they are looked at only after Clear.
  std::vector<std::weak_ptr<GameObject>> memory;
  for (int i = 0; i < 4000; ++i) {
    GameObject* g = w.Create("big");
    comps.emplace_back(g->AddComponent<Recorder>());
    w.Create("child", g);
    refs.emplace_back(g);
    memory.push_back(g->weak());
  }
  Frames(1);
  // Only the parents are asked to go; the 4000 children have to follow them for the count to reach
  // zero.
  for (auto& r : refs) w.Destroy(r.get());
  EXPECT_NE(w.Find("big"), nullptr) << "still found until the frame ends";
  Frames(1);
  EXPECT_EQ(w.Find("big", true), nullptr);
  EXPECT_EQ(w.Find("child", true), nullptr);
  EXPECT_EQ(w.ObjectCount(), 0u);
  for (size_t i = 0; i < refs.size(); ++i) {
    ASSERT_FALSE(refs[i]) << i;
    ASSERT_FALSE(comps[i]) << i;
  }
  w.Clear();
  for (auto& m : memory) ASSERT_TRUE(m.expired());
}

// Objects destroyed while a batch is open wait in the graveyard and never wake; frees wait
// while a batch is open, and frames that all run long still free what waits, a little later.
TEST_F(WorldTest, BatchesAndLongFramesPutFreesOffButNeverForever) {
  World& w = World::Current();
  // Waking is held back until EndBatch, which is also why the ids set after AddComponent show up
  // in the Awake events.
  w.BeginBatch();
  GameObject* kept = w.Create("kept");
  kept->AddComponent<Recorder>()->id = "k";
  GameObject* gone = w.Create("gone");
  gone->AddComponent<Recorder>()->id = "g";
  GameObject* later = w.Create("later");
  later->AddComponent<Recorder>()->id = "l";
  w.DestroyImmediate(gone);
  w.Destroy(later);
  // Carries out the destroy asked for on "later" without waiting for the end of a frame, so only
  // "kept" is left to wake.
  w.FlushDestroyed();
  w.EndBatch();
  EXPECT_EQ(g_events, (std::vector<std::string>{"k:Awake", "k:OnEnable"}));

  struct Slow : ComponentT<Slow> {
    void Update() override {
      // Busy for 400 microseconds in each Update, which makes every frame a long one.
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(400);
      while (std::chrono::steady_clock::now() < until) {
      }
    }
  };
  w.Create("slow")->AddComponent<Slow>();
  std::weak_ptr<GameObject> memory = kept->weak();
  // Due after 6 frames, which leaves about 14 long ones in which the memory has to be freed.
  w.Destroy(kept, 0.1f);
  Frames(20);
  EXPECT_TRUE(memory.expired()) << "every frame ran long, yet the frees came";
}

// Delayed destroys asked out of time order each go at their own time; those due in the same
// frame go in the order they were asked; a second ask for one already waiting changes nothing.
TEST_F(WorldTest, DelayedDestroysGoAtTheirTimesInTheOrderAsked) {
  World& w = World::Current();
  auto make = [&](const char* id) {
    GameObject* g = w.Create(id);
    g->AddComponent<Recorder>()->id = id;
    return g;
  };
  GameObject* late = make("late");
  GameObject* b = make("b");
  GameObject* a = make("a");
  GameObject* early = make("early");
  Frames(1);
  g_events.clear();
  w.Destroy(late, 1.0f);
  w.Destroy(b, 0.5f);
  w.Destroy(a, 0.5f);
  w.Destroy(early, 0.1f);
  w.Destroy(late, 0.2f);  // the earlier time is the one that counts
  auto destroyed = [] {
    std::vector<std::string> out;
    // Keeps the ids of destroyed objects in the order they went. ":OnDestroy" is 10 characters
    // long, and the size test keeps the subtraction from wrapping on a shorter entry.
    for (const std::string& e : g_events)
      if (e.size() > 10 && e.compare(e.size() - 10, 10, ":OnDestroy") == 0) out.push_back(e.substr(0, e.size() - 10));
    return out;
  };
  Frames(9);  // 0.15 s
  EXPECT_EQ(destroyed(), (std::vector<std::string>{"early"}));
  Frames(6);  // 0.25 s
  EXPECT_EQ(destroyed(), (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(w.Find("b"), b);
  // b and a share one due time, and b goes first because it was asked first, not by name.
  Frames(18);  // 0.55 s
  EXPECT_EQ(destroyed(), (std::vector<std::string>{"early", "late", "b", "a"}));
  EXPECT_EQ(w.ObjectCount(), 0u);
  Frames(60);  // the first ask for "late" comes due with nothing left to destroy
  EXPECT_EQ(destroyed().size(), 4u);
}

namespace {
class Sequencer : public ComponentT<Sequencer> {
 public:
  // Must be set before a coroutine is started, because the body runs up to its first wait inside
  // StartCoroutine and writes here at once.
  std::vector<std::string>* out = nullptr;
  Coroutine Inner() {
    out->push_back("inner");
    co_await NextFrame{};
    out->push_back("inner done");
  }
  Coroutine Run() {
    out->push_back("start@" + std::to_string(Time::frameCount));
    co_await NextFrame{};
    out->push_back("frame@" + std::to_string(Time::frameCount));
    co_await WaitForSeconds{0.5f};
    out->push_back("game@" + std::to_string(Time::frameCount));
    co_await WaitForSecondsRealtime{0.5f};
    out->push_back("real@" + std::to_string(Time::frameCount));
    // Run goes on only after Inner has finished. Inner waits a single frame, yet Run continues two
    // frames after it began to wait.
    co_await Inner();
    out->push_back("after inner@" + std::to_string(Time::frameCount));
  }
};
}  // namespace

TEST_F(WorldTest, CoroutinesWaitInGameTimeRealTimeAndFrames) {
  std::vector<std::string> seen;
  auto* s = World::Current().Create("s")->AddComponent<Sequencer>();
  s->out = &seen;
  s->StartCoroutine(s->Run());
  // The wait in game time goes from frame 1 to 61. The real-time wait ignores the scale and takes
  // 30 frames, from 61 to 91.
  Time::timeScale = 0.5f;  // game time runs at half speed: 0.5 s of it takes 60 frames
  Frames(200);
  std::vector<std::string> want = {"start@0", "frame@1", "game@61", "real@91", "inner", "inner done", "after inner@93"};
  EXPECT_EQ(seen, want);
}

TEST_F(WorldTest, CoroutinesStopWithTheirOwner) {
  std::vector<std::string> seen;
  GameObject* g = World::Current().Create("s");
  auto* s = g->AddComponent<Sequencer>();
  s->out = &seen;
  s->StartCoroutine(s->Run());
  // Hiding the owner drops its coroutines for good: the count falls to zero, and showing it again
  // does not bring them back, so Run is started anew.
  g->SetActive(false);
  Frames(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"start@0"}));
  EXPECT_EQ(World::Current().CoroutineCount(), 0u);
  g->SetActive(true);
  s->StartCoroutine(s->Run());
  World::Current().Destroy(g);
  Frames(100);
  // It still runs in the frame of the destroy, then never again.
  EXPECT_EQ(seen, (std::vector<std::string>{"start@0", "start@5", "frame@6"}));
}

TEST_F(WorldTest, RandomRangesAndLookups) {
  Random::InitState(42);
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "integer ranges exclude the upper bound";
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f) << "float ranges include both ends";
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty integer range gives its lower end";
  // The same seed set twice must give the same first draw.
  Random::InitState(7);
  int a = Random::Range(0, 1000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000), a);

  World& w = World::Current();
  GameObject* f = w.Create("f");
  f->tag = "Fail";
  w.Create("g")->tag = "Fail";
  // Two objects carry the tag, and the one created first is returned.
  EXPECT_EQ(w.FindWithTag("Fail"), f);
  EXPECT_EQ(w.FindGameObjectsWithTag("Fail").size(), 2u);
  f->AddComponent<Recorder>();
  EXPECT_EQ(w.FindObjectOfType<Recorder>(), f->GetComponent<Recorder>());
  f->SetActive(false);
  EXPECT_EQ(w.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(WorldTest, WallClockCanBeSetAndMoved) {
  ASSERT_TRUE(WallClock::SetLocal("2026-03-07T10:05:09"));
  DateTime d = WallClock::NowLocal();
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 3);
  EXPECT_EQ(d.day, 7);
  EXPECT_EQ(d.hour, 10);
  EXPECT_EQ(d.minute, 5);
  EXPECT_EQ(d.second, 9);
  // One day in seconds; only the day changes, from 7 to 8.
  WallClock::Advance(86400);
  EXPECT_EQ(WallClock::NowLocal().day, 8);
  Frames(60);  // the clock runs with the frames
  EXPECT_EQ(WallClock::NowLocal().second, 10);
  // Refused are an empty text, a date without a time, a month 13, a plain word and a time with a
  // zone letter.
  for (const char* bad : {"", "2026-03-07", "2026-13-01T00:00", "yesterday", "2026-03-07T10:05:09Z"})
    EXPECT_FALSE(WallClock::SetLocal(bad)) << bad;
  // Moves past any calendar are held some thirty thousand years out, however many are added.
  for (double far : {5e33, -5e33}) {
    ASSERT_TRUE(WallClock::SetLocal("2026-03-07T10:05:09"));
    for (int i = 0; i < 3; ++i) WallClock::Advance(far);
    // A step that is not a number must leave the clock where it is, still within the years checked
    // below.
    WallClock::Advance(std::nan(""));
    const int year = WallClock::NowLocal().year;
    EXPECT_TRUE(far > 0 ? year > 30000 && year < 40000 : year < -25000 && year > -35000) << year;
  }
}

TEST_F(WorldTest, DataComponentsWakeButAreNeverVisitedByTheFrameLoop) {
  struct Data : DataComponentT<Data> {
    void Awake() override { g_events.push_back("d:Awake"); }
    void OnEnable() override { g_events.push_back("d:OnEnable"); }
    // Overridden only to show that it is not called: three frames leave no "d:Update" in the list.
    void Update() override { g_events.push_back("d:Update"); }
    void OnDisable() override { g_events.push_back("d:OnDisable"); }
  };
  GameObject* g = World::Current().Create("data");
  g->AddComponent<Data>();
  Frames(3);
  g->SetActive(false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"d:Awake", "d:OnEnable", "d:OnDisable"}));
  World::Current().Destroy(g);
  Frames(1);
  EXPECT_EQ(World::Current().Find("data", true), nullptr);
}

TEST_F(WorldTest, WatchedObjectsReportTheirChangesOnce) {
  World& w = World::Current();
  GameObject* tower = w.Create("tower");
  GameObject* layer = w.Create("layer", tower);
  GameObject* other = w.Create("other");
  std::vector<World::WatchReport> got;
  // Starts as true to show that the call sets it even when there is nothing to report.
  bool lost = true;
  w.TakeWatchChanges(got, lost);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(lost);

  tower->SetWatched(true);
  layer->SetWatched(true);
  uint32_t v = layer->transformVersion();
  layer->SetLocalPosition({0, -3, 0});
  // A second move of the same object: its version goes up by two, but the list holds it once.
  layer->Translate({0, -1, 0});
  other->SetLocalPosition({1, 0, 0});  // not watched: its version moves, nothing is listed
  // A new child changes the tower's links, so the tower is reported although it has not moved. The
  // mark itself is not watched.
  w.Create("mark", tower);
  EXPECT_EQ(layer->transformVersion(), v + 2);
  w.TakeWatchChanges(got, lost);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].object, layer);
  EXPECT_EQ(got[0].what, kWatchMoved);
  EXPECT_EQ(got[1].object, tower);
  EXPECT_EQ(got[1].what, kWatchRelinked);
  w.TakeWatchChanges(got, lost);
  EXPECT_TRUE(got.empty()) << "each change is reported once";

  layer->SetParent(other);  // relinks all three, moves the layer (its world pose is kept)
  w.TakeWatchChanges(got, lost);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].object, tower);
  EXPECT_EQ(got[1].object, layer);
  EXPECT_EQ(got[1].what, kWatchMoved | kWatchRelinked);

  // Leaves a change waiting, which the destroy then has to take off the list so that no report
  // points to an object that is gone.
  layer->SetLocalScale({2, 2, 2});
  w.DestroyImmediate(layer);  // a destroyed object leaves the list and is reported lost
  w.TakeWatchChanges(got, lost);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(lost);

  // Once no longer watched, the tower's move is not listed, and lost is false again because the
  // loss was reported by the call before.
  tower->SetWatched(false);
  tower->SetLocalPosition({5, 0, 0});
  w.TakeWatchChanges(got, lost);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(lost);
}
