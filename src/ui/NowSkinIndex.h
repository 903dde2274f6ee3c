// The skin model the ball shows, kept on an object that survives scene reloads, so the next
// level's ball wears it without asking the store.
#pragma once
#include "platform/Component.h"

class NowSkinIndex : public engine::DataComponentT<NowSkinIndex> {
 public:
  int NowIndex = 0;

  // The one on the object "NowSkinIndex", or null when there is none yet.
  static NowSkinIndex* Find();
  // The one there is, or a new one on a new surviving object "NowSkinIndex" with this index.
  static NowSkinIndex* FindOrCreate(int index);
};
