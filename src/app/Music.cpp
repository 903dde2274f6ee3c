/*
 * Turns the score text into tracks the mixer can play, and reports the mixer's music state to the
 * dump. Loading goes from text to parsed tracks to rendered sound; problems gathered on the way
 * are logged at the end and don't keep the tracks that were read from being registered.
 */
#include "app/Music.h"

#include <string>
#include <vector>

#include "app/StateDump.h"
#include "config/DataFiles.h"
#include "diagnostics/GameLog.h"
#include "platform/Effects.h"
#include "platform/Resources.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Score.h"

namespace {
constexpr DataFiles::Limit kScore = DataFiles::Of("music.txt");
}  // namespace

void LoadMusic(engine::audio::Mixer& mixer) {
  const std::string name = std::string("data/") + kScore.file;
  std::optional<std::string> text = engine::Resources::LoadText(kScore.file, kScore.bytes);
  if (!text) {
    GameLog::Warning(name + " is missing; the game plays without music", GameLog::OffScreen);
    return;
  }
  std::vector<std::string> problems;
  std::vector<engine::audio::Track> tracks = engine::audio::ReadScore(*text, &problems);
  // Cut before rendering, so surplus tracks cost no rendering time: with a limit of 4, a score of
  // 6 loses its last 2.
  if (tracks.size() > size_t(kScore.rows)) {
    problems.push_back("holds " + std::to_string(tracks.size()) + " tracks; the first " + std::to_string(kScore.rows) +
                       " are played");
    tracks.resize(size_t(kScore.rows));
  }
  for (const engine::audio::Track& t : tracks) mixer.RegisterTrack(engine::audio::RenderTrack(t));
  for (const std::string& p : problems) GameLog::Warning(name + " " + p, GameLog::OffScreen);
}

void RegisterMusicDump(StateDump& dump, const engine::audio::Mixer& mixer) {
  // The callback holds a reference, so the mixer must outlive the dump's use of this section.
  dump.AddSection("music", [&mixer] {
    const engine::audio::Mixer::MusicStatus m = mixer.music();
    StateDump::Json j = StateDump::Json::object();
    j["track"] = m.track;
    j["on"] = m.on;
    j["held"] = m.held;
    j["asked"] = engine::MusicRequest::Current().track;
    j["tracks"] = mixer.tracks();
    return j;
  });
}
