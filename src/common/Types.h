// The shared vocabulary of the game: play states, theme kinds, goods, callbacks, ad request kinds.
#pragma once
#include <functional>
#include <map>

// The ball's play state (RunState::playState).
// The dump prints the original names ("WAITTING", "PLAYING", "EVENT", "ADING", "DEAD").
enum class PlayState { Waiting = 0, Playing = 1, Event = 2, UnderAd = 3, Dead = 4 };
const char* PlayStateName(PlayState s);

// Theme kinds; the chosen one is ThemeChooser::Chosen.
// themes.json names them "Defualt", "Boli", "Cake", "TaiKong", "ChenShi", "ShuiGuo", "ShuiGuo_HuoLongGuo".
enum class ThemeType { Default = 0, Glass = 1, Cake = 2, Space = 3, City = 4, Fruit = 5, DragonFruit = 6 };

// Every message-box callback: no arguments, no result.
using ClickCallback = std::function<void()>;

// Goods kinds of the shop and rewards.
enum class GoodsKind {
  Invalid = 0,
  RemoveAds = 1,
  Coin = 2,
  Crown = 3,
  Stamina = 4,
  ReviveMoney = 5,
  InfiniteStamina = 6,
  InfiniteRevive = 7,
  Skin = 8
};
// The goods of a pack or a day's reward: non-zero amounts by kind.
struct Goods {
  std::map<GoodsKind, int> amounts;
  int times = 0;  // read from the tables (a bad cell is reported), not used
  bool empty() const { return amounts.empty(); }
  // The amount of one kind, 0 when the pack holds none.
  int amount(GoodsKind type) const {
    auto it = amounts.find(type);
    return it == amounts.end() ? 0 : it->second;
  }
};

// The int argument of UiController::RequestAd: what a watched ad is for.
namespace AdRequest {
constexpr int Interstitial = 0;
constexpr int Stamina = 1;
constexpr int ReviveMoney = 2;
constexpr int FreeRevive = 3;
constexpr int ThreeReviveMoney = 4;
constexpr int ThreeHellTickets = 5;
}  // namespace AdRequest
