/*
 * Plays one timed video at a time as plain state, with no thread of its own. Show stores the play
 * or a refusal, and RequestClose marks the play as skipped; the callbacks run later from Tick,
 * which must be called every frame. A play with its ending set no longer shows but blocks others
 * until it is reported.
 */
#include "platform/services/EngineVideoAds.h"

#include <algorithm>
#include <optional>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"

namespace engine::services::EngineVideoAds {
namespace {
struct Play {
  std::string placement;
  ShowOptions options;
  double start = 0.0, length = 0.0;
  std::optional<ShowResult> ending;  // decided but not yet reported
};
std::optional<Play> g_play;
std::vector<Play> g_refused;  // shows asked for while another plays; they fail next frame

std::string placementOf(const std::string& p) { return p.empty() ? kDefaultPlacement : p; }
bool knownPlacement(const std::string& p) { return p == kDefaultPlacement || p == kRewardedPlacement; }

// Takes the play by value, so its callbacks stay alive if one of them calls Show or Reset. The
// names are indexed by the value of ShowResult and must follow its order.
void report(Play play, ShowResult r) {
  static const char* names[] = {"failed", "skipped", "finished"};
  Log::Info("[EngineVideoAds] " + play.placement + ": " + names[int(r)]);
  for (auto& cb : play.options.resultCallbacks)
    if (cb) cb(r);
}
}  // namespace

bool IsReady(const std::string& placement) {
  AdSettings::EnsureLoaded();
  return !g_play && knownPlacement(placementOf(placement)) && AdSettings::Get().engineVideoReady;
}

void Show(const std::string& placement, ShowOptions options) {
  AdServices::EnsureFrameStep();
  AdServiceSettings s = AdSettings::Get();
  bool ready = IsReady(placement);
  if (g_play) {  // one video at a time
    g_refused.push_back({placementOf(placement), std::move(options), 0.0, 0.0, ShowResult::Failed});
    return;
  }
  Play p{placementOf(placement), std::move(options), Time::realtimeSinceStartup(), s.engineVideoSeconds, std::nullopt};
  // A failed play is stored too, so its callback comes from a later Tick and not from inside Show.
  if (!ready || s.engineVideoFails) p.ending = ShowResult::Failed;
  g_play = std::move(p);
  AdServices::SyncCover();
}

bool showing() { return g_play && !g_play->ending; }
std::string showingPlacement() { return showing() ? g_play->placement : std::string(); }

float progress() {
  if (!showing()) return 0.0f;
  if (g_play->length <= 0.0) return 1.0f;
  return float(std::clamp((Time::realtimeSinceStartup() - g_play->start) / g_play->length, 0.0, 1.0));
}

bool RequestClose() {
  if (!showing()) return false;
  g_play->ending = ShowResult::Skipped;
  return true;
}

void Tick(double now) {
  // Moved out first, because a callback that calls Show may add to g_refused during the loop.
  std::vector<Play> refused = std::move(g_refused);
  g_refused.clear();
  for (auto& r : refused) report(std::move(r), ShowResult::Failed);
  if (!g_play) return;
  // A start of 12 and a length of 5 finish at the first tick at or past 17; a skip already set is
  // kept.
  if (!g_play->ending && now >= g_play->start + g_play->length) g_play->ending = ShowResult::Finished;
  if (!g_play->ending) return;
  Play done = std::move(*g_play);
  g_play.reset();  // a callback may show the next video
  ShowResult result = *done.ending;
  report(std::move(done), result);
}

void Reset() {
  g_play.reset();
  g_refused.clear();
}

}  // namespace engine::services::EngineVideoAds
