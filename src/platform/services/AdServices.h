// The local ad services as a whole: what covers the game (for the renderer and input), the
// script command that steers them, the frame step that drives their timers, and shutdown.
#pragma once
#include <string>
#include <vector>

namespace engine::services {

// A full-screen ad over the game. Videos have a progress bar; interstitials cover the game
// until their close control is used.
struct CoveringAd {
  bool showing = false;
  std::string source;  // "sdk-video", "sdk-interstitial", "engine-video", "mediation-interstitial", "mediation-video"
  bool timed = false;  // a video with a progress bar
  float progress = 0.0f;  // 0 … 1 while timed
};

struct BannerState {
  bool shown = false;
  std::string source;  // "sdk" or "mediation"
  bool bottom = false;
};

namespace AdServices {
CoveringAd Covering();
// Puts the app on hold while a full-screen ad or the store's purchase sheet covers it, and back
// when none does; the services call it when an ad starts showing and once a frame.
void SyncCover();
BannerState Banner();
// The covering ad's close control; false when nothing covers the game.
bool Close();

// The script command "ad …", checked when the script loads ("" when fine, else the problem)
// and run in turn ("" or an error):
//   ad fill | nofill | fail        how SDK loads end
//   ad delay SECONDS               SDK load time
//   ad video SECONDS               length of every video
//   ad engine ready | off | fail   the engine's own video ads
//   ad cap INTERVAL START | off    the mediation's interstitial frequency cap (seconds)
//   ad close                       use the close control of the covering ad
std::string CheckCommand(const std::vector<std::string>& args);
std::string RunCommand(const std::vector<std::string>& args);

// Makes sure the per-frame step exists (a hidden object kept across scene loads).
void EnsureFrameStep();
// Joins the SDK worker and resets every service and setting; the engine does this before its
// world goes, and the program before it clears the world at exit.
void Shutdown();
}  // namespace AdServices

}  // namespace engine::services
