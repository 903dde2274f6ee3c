// The shared vocabulary of the game: play states, theme kinds, goods, callbacks, ad request kinds.
#pragma once
#include <functional>
#include <map>

// The ball's play state (mc.stat).
enum class userstat { WAITTING = 0, PLAYING = 1, EVENT = 2, ADING = 3, DEAD = 4 };
const char* userstatName(userstat s);

// Theme kinds; the chosen one is ChangeThemes::m_chooseTheme.
enum class ThemeType { Defualt = 0, Boli = 1, Cake = 2, TaiKong = 3, ChenShi = 4, ShuiGuo = 5, ShuiGuo_HuoLongGuo = 6 };

// Every message-box callback: no arguments, no result.
struct UI_Callback {
  using Click = std::function<void()>;
};

// Goods kinds of the shop and rewards.
enum class GiftItemType {
  invalide = 0,
  Removead = 1,
  Coin = 2,
  Crown = 3,
  Spirit = 4,
  Revive = 5,
  InfiniteSpirit = 6,
  InfiniteRevive = 7,
  Skin = 8
};
// The goods of a pack or a day's reward: non-zero amounts by kind.
struct GiftItem {
  std::map<GiftItemType, int> _typecounts;
  int _Times = 0;  // read from the tables, not used
  bool empty() const { return _typecounts.empty(); }
  // The amount of one kind, 0 when the pack holds none.
  int amount(GiftItemType type) const {
    auto it = _typecounts.find(type);
    return it == _typecounts.end() ? 0 : it->second;
  }
};

// The int argument of UI.OpenNOADBox: what a watched ad is for.
namespace AdRequest {
constexpr int Interstitial = 0;
constexpr int Stamina = 1;
constexpr int ReviveMoney = 2;
constexpr int FreeRevive = 3;
constexpr int ThreeReviveMoney = 4;
constexpr int ThreeHellTickets = 5;
}  // namespace AdRequest
