// The engine as an object: what one engine was told and made goes with it, and what it is handed
// it runs and destroys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdSettings.h"
#include "platform/services/JavaBridge.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class EngineTest : public EngineFixture {
 protected:
  // Another engine in place of this one, as the next test gets.
  void Restart() {
    // Only one engine may exist at a time, so the old one goes before the new one is built.
    engine_.reset();
    engine_.emplace();
  }
};

// Each row changes one piece of engine state, and after a restart its fresh check looks that state
// up again through the static calls. The lambdas capture nothing, so no row can hold on to an
// object of the engine that is gone. State newly added to the engine needs a row here to be
// covered.
TEST_F(EngineTest, AFreshEngineKeepsNothingOfTheOneBefore) {
  struct Case {
    const char* part;
    std::function<void()> change;
    std::function<bool()> fresh;
  };
  // Where a default may change, the check compares with a default-constructed settings object
  // instead of a fixed number. The language and wall clock rows only require that the value set
  // here is gone. The sprites row also requires that the built-in circle is there again.
  const Case cases[] = {
      {"live world", [] { World::Current().Create("left over"); }, [] { return World::Current().ObjectCount() == 0; }},
      {"templates", [] { World::Templates().Create("left over"); },
       [] { return World::Templates().ObjectCount() == 0; }},
      {"store", [] { Prefs::SetInt("left over", 1); }, [] { return !Prefs::HasKey("left over"); }},
      {"screen",
       [] {
         Screen::Current() = {300, 200};
       },
       [] { return Screen::Current().width == 540 && Screen::Current().height == 960; }},
      {"pointer", [] { Input::Press(10, 20); },
       [] { return !Input::GetMouseButton() && Input::pointerEvents().empty(); }},
      {"cover", [] { Engine::SetCovered(true); }, [] { return !Application::isCovered() && !Application::isPaused(); }},
      {"quit request", [] { Application::Quit(); }, [] { return !Application::quitRequested(); }},
      {"language", [] { Application::SetSystemLanguage("xx"); }, [] { return Application::systemLanguage() != "xx"; }},
      {"scenes",
       [] {
         // Loading the scene as well as registering it moves both the load count and the active
         // index, which must return to 0 and -1.
         SceneManager::Register("left over", [] {});
         SceneManager::LoadNow(0);
       },
       [] { return SceneManager::loadCount() == 0 && SceneManager::activeSceneIndex() == -1; }},
      {"data folder", [] { Resources::SetDataFolder("/no/such/folder"); },
       [] { return Resources::DataFolder() == "data"; }},
      {"wall clock", [] { WallClock::SetLocal("2001-02-03T04:05"); }, [] { return WallClock::NowLocal().year > 2001; }},
      {"frame clock", [] { Engine::Frame(); }, [] { return Time::frameCount == 0 && Time::time == 0.0; }},
      {"lighting", [] { RenderSettings::Current().ambientLight = Color::black(); },
       [] { return RenderSettings::Current().ambientLight == RenderSettings{}.ambientLight; }},
      {"listener", [] { AudioListener::Current().volume = 0.0f; },
       [] { return AudioListener::Current().volume == 1.0f; }},
      {"sprites", [] { render::SpriteLibrary::RegisterShape("left over", [](float, float) { return -1.0f; }); },
       [] { return !render::SpriteLibrary::Has("left over") && render::SpriteLibrary::Has("circle"); }},
      {"ad settings", [] { services::AdSettings::SetFill("nofill"); },
       [] { return services::AdSettings::Get().fillRate == services::AdServiceSettings{}.fillRate; }},
      {"ad SDK", [] { services::AdSdk::Initialize("app"); }, [] { return !services::AdSdk::IsInitialized(); }},
      {"mediation", [] { services::AdMediation::Initialize(); },
       [] { return !services::AdMediation::IsInitialized(); }},
      {"Java bridge", [] { services::JavaBridge::FindClass("Left")->Call("over"); },
       [] { return services::JavaBridge::Calls().empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    c.change();
    Restart();
    EXPECT_TRUE(c.fresh());
  }
}

// Only the first draw of each engine is compared. The extra draw moves the generator on, and the
// wide range makes an equal number by chance very unlikely.
TEST_F(EngineTest, AFreshEngineDrawsTheRandomNumbersOfAStartAgain) {
  const int first = Random::Range(0, 1 << 30);
  Random::Range(0, 10);
  Restart();
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

TEST_F(EngineTest, ItsPhysicsIsSteppedToldOfUnloadsAndGoesWithIt) {
  // Lives in the test and not in the probe, because the engine owns the probe and destroys it
  // before the last check reads destroyed.
  struct Seen {
    int steps = 0;
    int unloads = 0;
    bool sceneStillThere = false;
    bool destroyed = false;
  } seen;
  class Probe : public PhysicsModule {
   public:
    explicit Probe(Seen& seen) : seen_(seen) {}
    ~Probe() override { seen_.destroyed = true; }
    void Step(float dt) override {
      EXPECT_EQ(dt, Time::fixedDeltaTime);
      ++seen_.steps;
    }
    void SceneUnloading(World& w) override {
      EXPECT_EQ(&w, &World::Current());
      ++seen_.unloads;
      // Overwritten at each unload, so the check below sees the last one: the first load finds no
      // such object, the second still finds the one the first load made.
      seen_.sceneStillThere = w.Find("scene") != nullptr;
    }

   private:
    Seen& seen_;
  };
  Engine::SetPhysics(std::make_unique<Probe>(seen));
  SceneManager::Register("game", [] { World::Current().Create("scene"); });
  SceneManager::LoadNow(0);
  Frames(3);
  // Three frames of two steps each make six; loading the scene adds none.
  EXPECT_EQ(seen.steps, 6) << "two steps of 1/120 s in each frame of 1/60 s";
  SceneManager::LoadNow(0);
  // The very first load also announces an unload, so two loads give two.
  EXPECT_EQ(seen.unloads, 2);
  EXPECT_TRUE(seen.sceneStillThere) << "told before anything goes";
  World::Templates().UnloadScene();
  EXPECT_EQ(seen.unloads, 2) << "the templates are not the scene";
  engine_.reset();
  EXPECT_TRUE(seen.destroyed);
}

TEST_F(EngineTest, ACallWithNoEngineRunningStopsTheProgramSayingWhy) {
  // In this style the child process runs the test binary afresh up to the death statement instead
  // of only forking, which is the sounder choice once threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The reset happens in the child process alone. The parent keeps its engine, and the fixture can
  // take it down as usual.
  EXPECT_DEATH(
      {
        engine_.reset();
        World::Current();
      },
      "no engine is running");
  // The fixture's engine is still running here, so building a second one must end the program.
  EXPECT_DEATH(Engine second, "an engine is already running");
}

}  // namespace
