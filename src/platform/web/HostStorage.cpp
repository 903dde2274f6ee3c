#include "platform/HostStorage.h"

#include <emscripten.h>

// The page's script (web/pre.js) mounts the save's folder on IndexedDB, holds the save's lock and
// runs the copies, one at a time; these ask it.
namespace engine::HostStorage {

void Committed() {
  EM_ASM({
    if (Module.ringfallSave) Module.ringfallSave.committed();
  });
}

void EndFrame() {
  EM_ASM({
    if (Module.ringfallSave) Module.ringfallSave.endFrame();
  });
}

bool Settled() {
  return EM_ASM_INT({ return !Module.ringfallSave || Module.ringfallSave.settled() ? 1 : 0; }) != 0;
}

bool Unavailable() {
  return EM_ASM_INT({ return Module.ringfallSave && Module.ringfallSave.unavailable ? 1 : 0; }) != 0;
}

bool HeldElsewhere() {
  return EM_ASM_INT({ return Module.ringfallSave && Module.ringfallSave.heldElsewhere ? 1 : 0; }) != 0;
}

}  // namespace engine::HostStorage
