// The themes' reader (themes.json).
#include "FuzzSupport.h"
#include "platform/Mesh.h"
#include "platform/Resources.h"
#include "tower/Theme.h"
#include "tower/ThemeCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  ThemeCache cache;  // what a game keeps of the themes, fresh for each input
  Bound<ThemeCache>::Binding bound(cache);
  auto mat = [] { return std::make_shared<engine::Material>(); };
  ThemeData::Shared shared{mat(), mat(), mat(), mat()};
  engine::World& w = engine::World::Current();
  engine::GameObject* holder = w.Create("themes");
  ThemeData::Book book;
  std::string error;
  ThemeData::Build(fuzz::Text(data, size), shared, holder, book, error);
  w.Clear();
  engine::Resources::ClearTemplates();
  engine::World::Templates().Clear();
  return 0;
}
