#include <gtest/gtest.h>

#include <set>

#include "platform/render/SpriteLibrary.h"
#include "scene/SkinLooks.h"

TEST(SkinLooks, EverySkinHasItsOwnPictureAndBadIdsWearTheFirst) {
  SkinLooks::Register();
  std::set<std::vector<uint8_t>> seen;
  for (int id = 0; id < SkinLooks::kCount; ++id) {
    engine::MaterialPtr m = SkinLooks::Material(id);
    const engine::render::SpriteBitmap* bmp = engine::render::SpriteLibrary::Get(m->texture);
    ASSERT_NE(bmp, nullptr) << id;
    EXPECT_EQ(bmp->rgba.size(), size_t(bmp->width * bmp->height * 4));
    seen.insert(bmp->rgba);
  }
  EXPECT_EQ(seen.size(), size_t(SkinLooks::kCount)) << "two skins look the same";
  EXPECT_EQ(SkinLooks::Material(-1)->texture, "skin_0");
  EXPECT_EQ(SkinLooks::Material(20)->texture, "skin_0");
}
