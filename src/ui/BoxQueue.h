// The boxes the game opens by itself never open over another box: each waits until nothing
// covers the main screen between games, and they come one at a time. Those asked for while the
// scene starts are sorted by kind first, so the seven-day page of a new day comes before the rest.
// Boxes the player opens do not come through here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "diagnostics/Singletons.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class BoxQueue : public engine::ComponentT<BoxQueue>, public SceneSingleton<BoxQueue> {
 public:
  // In the order they come when several wait.
  enum class Kind { StorageNotice, SevenDay, HellBox, LoginOffer, LimitedOffer, SkinChance };

  std::vector<engine::ObjectRef> boxes;  // each covers the main screen while shown
  engine::ObjectRef boxesIn;             // every shown direct child of it covers it too
  engine::ObjectRef mainScreen;

  // Runs `open` now when the main screen is free and nothing waits (after the scene's start),
  // else once its turn comes. With no queue in the scene it runs at once.
  static void Ask(Kind kind, std::function<void()> open);
  bool Waiting(Kind kind) const;
  // Those waiting, in the order they will come; the boxes covering the main screen now.
  std::vector<Kind> WaitingKinds() const;
  std::vector<std::string> BoxesUp() const;
  static const char* NameOf(Kind kind);
  // A box is up, or the main screen is not what the player sees.
  bool Covered() const;

  void Start() override;
  void Update() override;

 private:
  struct Entry {
    Kind kind;
    std::function<void()> open;
  };
  void add(Kind kind, std::function<void()> open);
  void openNext();
  std::vector<Entry> waiting_;
  bool began_ = false;  // its start has run
};
