/*
 * Sends messages to the engine's log or transcript and keeps the latest ones for the on-screen
 * label, which is rebuilt from the whole list on each message.
 */
#include "diagnostics/Debug.h"

#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

void Debug::Log(const std::string& text) {
  engine::Log::Info(text);
  keep(text);
}

void Debug::LogWarning(const std::string& text) { LogOutput("[Warning] " + text); }

void Debug::LogError(const std::string& text) { LogOutput("[Error] " + text); }

void Debug::LogOutput(const std::string& text) {
  // Lines that did not pass through the engine log still belong in the transcript.
  engine::Log::Transcript(text);
  keep(text);
}

void Debug::keep(const std::string& text) {
  // Trimming happens before the push, so a list of 11 drops to 10 and returns to 11.
  if (_logList.size() > 10) _logList.pop_front();
  _logList.push_back(text);
  engine::GameObject* ui = engine::World::Current().Find("LogUI");
  // The message is already stored, so lines logged before the label exists appear with the first
  // message after it does.
  if (!ui) return;
  auto* label = ui->GetComponent<engine::Text>();
  if (!label) return;
  std::string shown;
  for (const auto& line : _logList) {
    shown += line;
    shown += "\n";
  }
  label->text = std::move(shown);
}
