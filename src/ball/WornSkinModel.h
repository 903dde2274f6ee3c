// The skin model the ball shows, kept on an object that survives scene reloads, so the next
// level's ball wears it without asking the store.
#pragma once
#include "platform/Component.h"

class WornSkinModel : public engine::DataComponentT<WornSkinModel> {
 public:
  static constexpr const char* kObjectName = "NowSkinIndex";
  int index = 0;

  // The one on the object "NowSkinIndex", or null when there is none yet.
  static WornSkinModel* Find();
  // The one there is, or a new one on a new surviving object "NowSkinIndex" with this index.
  static WornSkinModel* FindOrCreate(int index);
};
