// The layer templates' reader (layers.json).
#include "FuzzSupport.h"
#include "platform/Resources.h"
#include "scene/TowerTemplates.h"

// Builds a template set from the raw input, then empties both template stores so nothing built
// carries into the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  TowerTemplates::Set set;
  std::string error;
  TowerTemplates::Build(fuzz::Text(data, size), set, error);
  engine::Resources::ClearTemplates();
  engine::World::Templates().Clear();
  return 0;
}
