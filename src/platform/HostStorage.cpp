#include "platform/HostStorage.h"

// A desktop's files are on its disk once written.
namespace engine::HostStorage {

void Committed() {}
void EndFrame() {}
bool Settled() { return true; }
bool Unavailable() { return false; }
bool HeldElsewhere() { return false; }

}  // namespace engine::HostStorage
