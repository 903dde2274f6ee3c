// The shop page: the packs of one shop type (or every pack not paid with a video), one entry
// each, under "bg-2" / "background" / "layout".
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

struct GiftPack;

class ShopPage : public engine::ComponentT<ShopPage> {
 public:
  static constexpr const char* kLayout = "bg-2/background/layout";
  static constexpr int kEveryPack = -1;

  int shopType = 0;
  engine::ObjectRef lastCell;  // the last entry made

  // Rebuilds the entries for a shop type.
  void Add(int type);
  // Takes away at once the entries that may no longer be sold (bought out, owned).
  void DropUnsellable();
  // What a purchase shows when its goods are granted: the shop page loses what may no longer be
  // sold, and a toast names the goods.
  static void ShowBought(const GiftPack& pack);
  // Back to the game or the main screen.
  void Close();
  // Whether a pack is listed for a shop type.
  static bool Listed(int type, int packType, int version, int limit, int id, int videos);
  // A pack that grants a skin the player owns already is not listed either: a skin is had once.
  static bool SellsOwnedSkin(const GiftPack& pack);
};
