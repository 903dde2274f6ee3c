/*
 * Sorts the children of a tower layer by tag, removing those that the level kind or theme rules
 * out and painting segments with the theme's materials. StripLayer applies the level kind first
 * and passes the survivors to StripChild, while the menu and first-layer routines go straight to
 * the theme rules. Nothing is remembered between calls; the outcome rests on tags, object ids and
 * the theme passed in.
 */
#include "tower/LayerDecorations.h"

#include <array>
#include <string_view>

#include "common/SceneNames.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/World.h"
#include "tower/ThemeChooser.h"

namespace LayerDecorations {
namespace {
constexpr std::array<std::string_view, 7> kOrdinary = {"wall",      "window",     "fence",     "warning labels",
                                                       Tag::kCandy, "miner lamp", Tag::kSpider};
constexpr std::array<std::string_view, 7> kNormalDrops = kOrdinary;
constexpr std::array<std::string_view, 5> kChallengeDrops = {Tag::kSpider, "fence", "warning labels", "miner lamp",
                                                             Tag::kCandy};
constexpr std::array<std::string_view, 4> kRewardDrops = {"wall", "window", Tag::kCandy, Tag::kSpider};

template <size_t N>
bool in(const std::array<std::string_view, N>& list, const std::string& tag) {
  for (auto t : list)
    if (t == tag) return true;
  return false;
}

// A well-mixed hash, so neighbouring object ids don't pick neighbouring spiders.
uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
}  // namespace

bool KnownLevelKind(int levelKind) { return levelKind >= 0 && levelKind <= 2; }

bool IsOrdinaryDecoration(const std::string& tag) { return in(kOrdinary, tag); }

bool KindRemoves(int levelKind, const std::string& tag, uint64_t objectId) {
  switch (levelKind) {
    case 0:
      return in(kNormalDrops, tag);
    case 1:
      // Must come before the list lookup, which also holds the spider tag and would drop them all.
      // Only a remainder of 0 keeps the spider.
      if (tag == Tag::kSpider) return mix(objectId) % 10 != 0;
      return in(kChallengeDrops, tag);
    case 2:
      return in(kRewardDrops, tag);
    default:
      return false;
  }
}

bool ThemeRemoves(ThemeType type, const ThemeType* chosen, const std::string& tag) {
  if (type != ThemeType::DragonFruit && tag == Tag::kDragonFruit) return true;
  if (type == ThemeType::Fruit && in(kOrdinary, tag)) return true;
  if (type != ThemeType::Space && tag == Tag::kThemeSegment) return true;
  // This rule looks at the chosen theme, the others at type, and the two can differ. With no theme
  // chosen, city-only children go.
  if ((!chosen || *chosen != ThemeType::City) && tag == Tag::kCityOnly) return true;
  return false;
}

void Remove(engine::GameObject* child) {
  if (!child) return;
  // Hidden at once because the destruction waits for the end of the frame; until then the
  // pendingDestroy checks keep the child from being handled twice.
  child->SetActive(false);
  engine::World::Current().Destroy(child);
}

void StripChild(ThemeType type, engine::GameObject* child, const Theme* chosen) {
  if (!child || child->pendingDestroy()) return;
  ThemeType chosenType = chosen ? chosen->type : ThemeType::Default;
  if (ThemeRemoves(type, chosen ? &chosenType : nullptr, child->tag)) Remove(child);
}

void StripLayer(engine::GameObject* layer, int levelKind, const Theme* chosen) {
  if (!layer || !KnownLevelKind(levelKind)) return;
  ThemeType type = chosen ? chosen->type : ThemeType::Default;
  for (engine::GameObject* child : layer->children()) {
    if (child->pendingDestroy()) continue;
    if (KindRemoves(levelKind, child->tag, child->id())) {
      Remove(child);
      continue;
    }
    StripChild(type, child, chosen);
  }
}

void StripForMenu(engine::GameObject* layer, ThemeType type, const Theme* chosen) {
  if (!layer) return;
  if (type == ThemeType::Glass || type == ThemeType::Cake) {
    // Hidden children still pass through the theme rules in the second loop, so some may be
    // destroyed as well. Themes other than these two and Default leave the layer untouched.
    for (engine::GameObject* child : layer->children())
      if (IsOrdinaryDecoration(child->tag)) child->SetActive(false);
    for (engine::GameObject* child : layer->children()) StripChild(type, child, chosen);
  } else if (type == ThemeType::Default) {
    for (engine::GameObject* child : layer->children()) StripChild(ThemeType::Default, child, chosen);
  }
}

void PaintSegments(engine::GameObject* layer, const Theme& theme) {
  if (!layer) return;
  for (engine::GameObject* child : layer->children()) {
    const engine::MaterialPtr* mat = nullptr;
    if (child->tag == Tag::kSafe)
      mat = &theme.safeMaterial;
    else if (child->tag == Tag::kDeadly)
      mat = &theme.deadlyMaterial;
    else if (child->tag == Tag::kThemeSegment)
      mat = &theme.themeSegmentMaterial;
    // Covers both a tag with no material of its own and a theme whose material for that tag is
    // unset.
    if (!mat || !*mat) continue;
    if (auto* r = child->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(*mat);
  }
}

void ThemeFirstLayer(engine::GameObject* firstLayer, const Theme* chosen) {
  if (!firstLayer || !chosen) return;
  PaintSegments(firstLayer, *chosen);
  // The chosen theme supplies both arguments, so the rules on type and on the chosen theme agree
  // here.
  for (engine::GameObject* child : firstLayer->children()) StripChild(chosen->type, child, chosen);
}

}  // namespace LayerDecorations
