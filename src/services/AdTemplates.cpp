/*
 * Puts a template object carrying ZVBAdmobUtil into the resources under its type name; once it is
 * registered, another call changes nothing.
 */
#include "services/AdTemplates.h"

#include "platform/Resources.h"
#include "platform/World.h"
#include "services/ZVBAdmobUtil.h"

void RegisterAdTemplates() {
  const std::string name(ZVBAdmobUtil::kTypeName);
  if (engine::Resources::LoadTemplate(name)) return;
  engine::GameObject* root = engine::World::Templates().Create(name);
  root->AddComponent<ZVBAdmobUtil>();
  engine::Resources::RegisterTemplate(name, root);
}
