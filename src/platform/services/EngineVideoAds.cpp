/*
 * Plays one timed video at a time and reports how it ended. Show stores the play with its start
 * and length, and Tick ends it when the time is up. A failure or an early close is only marked on
 * the play; the callbacks run later, from Tick, so neither Show nor RequestClose calls back into
 * its caller.
 */
#include "platform/services/EngineVideoAds.h"

#include <algorithm>
#include <optional>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"
#include "platform/services/Services.h"

namespace engine::services::EngineVideoAds {
namespace {
using Play = EngineVideoAdsState::Play;

EngineVideoAdsState& state() { return Engine::Running().services().videoAds; }

std::string placementOf(const std::string& p) { return p.empty() ? kDefaultPlacement : p; }
bool knownPlacement(const std::string& p) { return p == kDefaultPlacement || p == kRewardedPlacement; }

// Takes the play by value, so the callbacks outlive any change they make to the shared state. The
// names follow the numeric order of ShowResult.
void report(Play play, ShowResult r) {
  static const char* names[] = {"failed", "skipped", "finished"};
  Log::Info("[EngineVideoAds] " + play.placement + ": " + names[int(r)]);
  for (auto& cb : play.options.resultCallbacks)
    if (cb) cb(r);
}
}  // namespace

bool IsReady(const std::string& placement) {
  AdSettings::EnsureLoaded();
  return !state().play && knownPlacement(placementOf(placement)) && AdSettings::Get().engineVideoReady;
}

void Show(const std::string& placement, ShowOptions options) {
  AdServices::EnsureFrameStep();
  AdServiceSettings s = AdSettings::Get();
  // Asked before the new play is stored, since a stored play makes IsReady false.
  bool ready = IsReady(placement);
  EngineVideoAdsState& v = state();
  if (v.play) {  // one video at a time
    v.refused.push_back({placementOf(placement), std::move(options), 0.0, 0.0, ShowResult::Failed});
    return;
  }
  Play p{placementOf(placement), std::move(options), Time::realtimeSinceStartup(), s.engineVideoSeconds, std::nullopt};
  // A play that starts with an ending never counts as showing, so it does not cover the game, yet
  // it holds the slot until Tick reports it.
  if (!ready || s.engineVideoFails) p.ending = ShowResult::Failed;
  v.play = std::move(p);
  AdServices::SyncCover();
}

bool showing() {
  const EngineVideoAdsState& v = state();
  return v.play && !v.play->ending;
}
std::string showingPlacement() { return showing() ? state().play->placement : std::string(); }

float progress() {
  if (!showing()) return 0.0f;
  const Play& p = *state().play;
  // Avoids dividing by zero; an empty video counts as complete.
  if (p.length <= 0.0) return 1.0f;
  return float(std::clamp((Time::realtimeSinceStartup() - p.start) / p.length, 0.0, 1.0));
}

bool RequestClose() {
  if (!showing()) return false;
  state().play->ending = ShowResult::Skipped;
  return true;
}

void Tick(double now) {
  EngineVideoAdsState& v = state();
  // The list is emptied before the callbacks run, because one of them may call Show and add a new
  // refusal, which then waits for the next tick.
  std::vector<Play> refused = std::move(v.refused);
  v.refused.clear();
  for (auto& r : refused) report(std::move(r), ShowResult::Failed);
  if (!v.play) return;
  // An ending already decided stands: a video of 5 seconds closed at 4.9 reports skipped even if
  // this tick comes at 5.1.
  if (!v.play->ending && now >= v.play->start + v.play->length) v.play->ending = ShowResult::Finished;
  if (!v.play->ending) return;
  Play done = std::move(*v.play);
  v.play.reset();  // a callback may show the next video
  ShowResult result = *done.ending;
  report(std::move(done), result);
}

// Drops a current play and the refused ones without calling their callbacks.
void Reset() { state() = {}; }

}  // namespace engine::services::EngineVideoAds
