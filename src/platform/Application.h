// Facts about the running application and the device it runs on.
#pragma once
#include <mutex>
#include <string>

#include "platform/Engine.h"

namespace engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

// What one engine knows of its application; Application reads the running engine's.
struct ApplicationState {
  bool paused = false;   // lost focus, or covered
  bool covered = false;  // see Application::isCovered()
  int targetFrameRate = -1;
  bool quitRequested = false;
  std::mutex languageMutex;  // the language may be asked for from any thread
  std::string language;
  bool languageSet = false;
};

struct Application {
  static inline const std::string identifier = "com.ringfall.game";
  static inline const std::string version = "1.0.0";
  static inline const std::string deviceModel = "Desktop";
  static constexpr NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Lost focus, or covered.
  static bool isPaused() { return state().paused; }
  // Something full-screen that is not the game (an ad) covers it: the game is on hold, with no
  // game time, physics or frames, but for the few components that keep running while covered.
  static bool isCovered() { return state().covered; }
  static int targetFrameRate() { return state().targetFrameRate; }
  static void SetTargetFrameRate(int framesPerSecond) { state().targetFrameRate = framesPerSecond; }
  // The user's language as a short code ("en", "de", "zh-Hans" …); set from the locale or --lang.
  static std::string systemLanguage();
  static void SetSystemLanguage(const std::string& code);
  // Asks the frame loop to stop after this frame.
  static void Quit() { state().quitRequested = true; }
  static bool quitRequested() { return state().quitRequested; }

 private:
  static ApplicationState& state() { return Engine::Running().application(); }
};

}  // namespace engine
