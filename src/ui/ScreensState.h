// The screens' state that outlives a scene reload, owned by the game: the shop's video packs,
// the gift table as read, whether this launch showed a main screen yet, the seven-day page's
// repeating reward, and the scene's registered tables.
#pragma once
#include <string>
#include <vector>

#include "common/Bound.h"
#include "platform/Component.h"
#include "ui/GiftPackTable.h"

class SevenDayTable;

struct ScreensState {
  static constexpr const char* kBoundName = "ScreensState";
  // The running game's.
  static ScreensState& Current() { return Bound<ScreensState>::Get(); }

  // Videos watched towards a pack paid with several; nothing counts them up yet.
  int packVideosWatched = 0;
  int packVideosNeeded = 1;
  // A main screen was shown in this launch.
  bool sawAScene = false;
  // The player was told that the host keeps no save (a browser without storage), once a launch.
  bool storageNoticeSaid = false;
  // The repeating seven-day reward can be taken today.
  bool repeatRewardToday = false;

  // The gift table's text and its packs, as last read: each scene load reads the same table
  // again, and its rows are made once per text.
  std::string giftText;
  std::vector<GiftPack> giftPacks;
  bool giftRead = false;
  // The seven-day table held more days than the page shows, said once a launch.
  bool sevenDayCutSaid = false;

  // The loaded scene's tables, once awake.
  engine::Weak<GiftPackTable> giftTable;
  engine::Weak<SevenDayTable> sevenDayTable;
};
