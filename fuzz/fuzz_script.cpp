// The script reader, and the first steps of a script it accepts.
#include "FuzzSupport.h"
#include "app/ScriptRunner.h"
#include "platform/Input.h"
#include "platform/WallClock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Input::Reset();
  engine::WallClock::SetLocal("2026-03-07T10:00:00");
  ScriptRunner runner;
  std::string error;
  if (!runner.LoadText(fuzz::Text(data, size), error)) return 0;
  for (int i = 0; i < 4 && !runner.finished() && !runner.quitRequested(); ++i)
    if (!runner.Step(error)) break;
  engine::WallClock::NowLocal();
  return 0;
}
