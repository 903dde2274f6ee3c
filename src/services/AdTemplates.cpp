/*
 * Builds the template object holding the starter component and registers it by name; a repeated
 * call finds it and returns early.
 */
#include "services/AdTemplates.h"

#include "platform/Resources.h"
#include "platform/World.h"
#include "services/AdManagerStarter.h"

void RegisterAdTemplates() {
  const std::string name(AdManagerStarter::kTypeName);
  if (engine::Resources::LoadTemplate(name)) return;
  engine::GameObject* root = engine::World::Templates().Create(name);
  root->AddComponent<AdManagerStarter>();
  engine::Resources::RegisterTemplate(name, root);
}
