/*
 * Write routes a line by screen flag and level; show stores it and rebuilds the whole label from
 * the stored lines. Lines are stored even while no label exists, so one that appears later gets
 * them with the next on-screen line.
 */
#include "diagnostics/GameLog.h"

#include "common/SceneNames.h"
#include "platform/Widgets.h"
#include "platform/World.h"

void GameLog::Write(Level level, std::string_view text, Screen screen) {
  if (!screen) {
    engine::Log::Write(level, text);
    return;
  }
  if (level == Level::Info) {
    engine::Log::Info(text);
    show(std::string(text));
    return;
  }
  std::string line = (level == Level::Warning ? "[Warning] " : "[Error] ") + std::string(text);
  // Lines that do not pass through the engine log still belong in the transcript.
  engine::Log::Transcript(line);
  show(std::move(line));
}

void GameLog::show(std::string text) {
  // Trimming comes first: 11 stored lines become 10, then 11 again.
  if (screenLines.size() > 10) screenLines.pop_front();
  screenLines.push_back(std::move(text));
  engine::GameObject* ui = engine::World::Current().Find(ObjectName::kLogList);
  if (!ui) return;
  auto* label = ui->GetComponent<engine::Text>();
  if (!label) return;
  std::string shown;
  for (const auto& line : screenLines) {
    shown += line;
    shown += "\n";
  }
  label->text = std::move(shown);
}
