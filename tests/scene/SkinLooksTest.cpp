/*
 * Fetches each skin's picture through the sprite library and compares the bytes, so two skins that
 * look alike fail even if their textures have different names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/render/SpriteLibrary.h"
#include "scene/SkinLooks.h"

TEST(SkinLooks, EverySkinHasItsOwnPictureAndBadIdsWearTheFirst) {
  engine::Engine running;
  SkinLooks::Register();
  std::set<std::string> seen;  // the pictures' bytes
  for (int id = 0; id < SkinLooks::kCount; ++id) {
    engine::MaterialPtr m = SkinLooks::Material(id);
    const engine::render::SpriteBitmap* bmp = engine::render::SpriteLibrary::Get(m->texture);
    ASSERT_NE(bmp, nullptr) << id;
    EXPECT_EQ(bmp->rgba.size(), size_t(bmp->width * bmp->height * 4));
    // The set drops repeats, so one pair of equal pictures leaves it one short of kCount.
    seen.insert(std::string(bmp->rgba.begin(), bmp->rgba.end()));
  }
  EXPECT_EQ(seen.size(), size_t(SkinLooks::kCount)) << "two skins look the same";
  EXPECT_EQ(SkinLooks::Material(-1)->texture, "skin_0");
  EXPECT_EQ(SkinLooks::Material(20)->texture, "skin_0");
}
