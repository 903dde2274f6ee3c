// Facts about the running application and the device it runs on.
#pragma once
#include <string>

namespace engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

struct Application {
  static inline int targetFrameRate = -1;
  static inline std::string identifier = "com.ringfall.game";
  static inline std::string version = "1.0.0";
  static inline std::string deviceModel = "Desktop";
  static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  static inline bool isPaused = false;  // lost focus, or covered
  // Something full-screen that is not the game (an ad) covers it: the game is on hold, with no
  // game time, physics or frames, but for the few components that keep running while covered.
  static inline bool isCovered = false;
  // The user's language as a short code ("en", "de", "zh-Hans" …); set from the locale or --lang.
  static std::string systemLanguage();
  static void SetSystemLanguage(const std::string& code);
  // Asks the frame loop to stop after this frame.
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ResetQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
