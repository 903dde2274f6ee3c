// The game: what outlives a scene reload, owned in one place. The program makes one in main and a
// test fixture one per test; while it lives its parts are the running game's, and the scene
// builder wires what it makes to them.
#pragma once
#include "config/Config.h"
#include "diagnostics/PerformanceRecorder.h"
#include "diagnostics/Singletons.h"
#include "profile/Profile.h"
#include "profile/RunState.h"
#include "scene/SceneCache.h"
#include "scene/SceneLinks.h"
#include "services/PurchaseManager.h"
#include "services/ServiceState.h"
#include "tower/ThemeCache.h"
#include "ui/ScreensState.h"
#include "ui/ShopCatalog.h"

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  SingletonRegistry singletons;  // where the scene's controllers and the managers are
  PerformanceRecorder timings;   // the timed updates' last frame
  Config config;                 // the packaged tables, loaded on first use
  Profile profile;               // the player's values, read from the store at every scene load
  RunState run;                  // the run's state that carries over a reload
  ThemeCache themes;             // the themes' decorations and text as read
  SceneCache sceneCache;         // the scene builder's templates, meshes and texts as read
  SceneLinks scene;              // the loaded scene's controllers, and the events passed on to them
  ScreensState screens;          // the screens' state across reloads
  ShopCatalog shop;              // the packs the purchases sell
  PurchaseState purchases;       // the store service once it answered
  ServiceState services;         // the ad manager, the reports' observer, the device …

 private:
  Bound<SingletonRegistry>::Binding singletonsBinding_{singletons};
  Bound<PerformanceRecorder>::Binding timingsBinding_{timings};
  Bound<Config>::Binding configBinding_{config};
  Bound<Profile>::Binding profileBinding_{profile};
  Bound<RunState>::Binding runBinding_{run};
  Bound<ScreensState>::Binding screensBinding_{screens};
  Bound<PurchaseState>::Binding purchasesBinding_{purchases};
  Bound<ServiceState>::Binding servicesBinding_{services};
  Bound<ThemeCache>::Binding themesBinding_{themes};
  Bound<SceneCache>::Binding sceneCacheBinding_{sceneCache};
};
