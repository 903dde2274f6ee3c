// Every screen in every language on windows of every shape, drawn by the real renderer: each
// label reads whole inside its box and clear of the others, and none is smaller than 12 px on
// the smallest phone. A missing font fails here rather than skipping. Labels named in kOneLine
// keep to one line, those in kShownTexts show their table text, and in the languages written
// without Latin letters a Latin word is a text left untranslated.
//
// A screen is one line of kScreens: how to bring it up from the main screen of a fresh game.
// Every label the frame draws is checked, so a new label needs no line of its own.
// RINGFALL_SCREEN_SHOTS=DIR keeps a picture of every screen checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "config/Localization.h"
#include "diagnostics/Event.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/render/TextRenderer.h"
#include "profile/Profile.h"
#include "profile/RunState.h"
#include "render/OffscreenGpu.h"
#include "support/GameSceneFixture.h"
#include "ui/DailyLoginCheck.h"
#include "ui/GameStarter.h"
#include "ui/LimitedOfferTrigger.h"
#include "ui/LoginReviveOffer.h"
#include "ui/ShopPage.h"
#include "ui/UiController.h"

using engine::Prefs;
using engine::Rect;
using engine::render::DrawnWidget;

namespace {

struct Window {
  int w, h;
};
// The smallest phone first: text is held to its smallest size there.
constexpr Window kWindows[] = {{360, 640}, {540, 960}, {1080, 1920}, {1280, 720}};
constexpr float kSmallestText = 12.0f;  // pixels, on the smallest window

class ScreenTextsTest : public GameSceneFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    engine::Application::SetSystemLanguage(GetParam());
    // Long numbers where the screens show numbers, and the hell box open.
    Prefs::SetInt("currentLevel", 118);
    Prefs::SetInt("bestScore", 12345);
    Prefs::SetInt("currentSpirit", 10);
    Prefs::SetInt("revivemoney", 99);
    Prefs::SetInt("currentTickets", 12);
    Prefs::SetInt("currentCoin", 98765);
    // A win earns no skin (it would ask first) and hints at the next one.
    std::string skins(20, '1');
    skins[17] = '0';
    Prefs::SetString("strSkin", skins);
  }

 public:
  UiController* ui() { return UiController::Instance(); }
  BallController* ball() { return BallController::Instance(); }
  // Play on the loaded level, as after a tap on the start control.
  BallController* play(int hellStage = 0) {
    if (GameStarter* s = GameStarter::Find()) s->StartAnimation(hellStage);
    Frames(120);
    return ball();
  }
};

struct ScreenCase {
  const char* name;
  std::function<void(ScreenTextsTest&)> open;
};

const ScreenCase kScreens[] = {
    {"main", [](ScreenTextsTest&) {}},
    {"play", [](ScreenTextsTest& t) { t.play(); }},
    {"game over",
     [](ScreenTextsTest& t) {
       RunState::Current().score = 123456;
       t.play()->Fail();
     }},
    {"finish", [](ScreenTextsTest& t) { t.play()->Win(); }},
    {"hell finish", [](ScreenTextsTest& t) { t.play(3)->Win(); }},
    {"shop", [](ScreenTextsTest& t) { t.ui()->OpenShop(ShopPage::kEveryPack); }},
    {"offer",
     [](ScreenTextsTest&) {
       engine::World::Current().Find("GiftOfferHost")->GetComponent<LimitedOfferTrigger>()->Open();
     }},
    {"hell box", [](ScreenTextsTest& t) { t.ui()->showHellModeBox(); }},
    {"skins", [](ScreenTextsTest& t) { t.ui()->OpenSkinBox(); }},
    {"settings", [](ScreenTextsTest& t) { t.ui()->OpenSettings(); }},
    {"seven days", [](ScreenTextsTest&) { DailyLoginCheck::ShowPage(true); }},
    {"login offer",
     [](ScreenTextsTest&) { engine::World::Current().Find(LoginReviveOffer::kOffer, true)->SetActive(true); }},
    {"message", [](ScreenTextsTest& t) { t.ui()->MessageBox(Localization::TextOr("NOSPIRIT"), "", nullptr); }},
    {"question", [](ScreenTextsTest& t) { t.ui()->AskYesNo(Localization::TextOr("GETSKIN"), nullptr, nullptr, 3); }},
    {"stamina refilling", [](ScreenTextsTest&) { Profile::Current().stamina = 3; }},
    {"skin chance", [](ScreenTextsTest& t) { t.ui()->showSkinChance(); }},
    {"video box", [](ScreenTextsTest& t) { t.ui()->ShowAdBox(); }},
    {"video failed",
     [](ScreenTextsTest& t) {
       t.ui()->ShowAdBox();
       t.ui()->adShowing = true;  // the box stays while a video plays
       t.ui()->onHandleInterstitialAdFailed(nullptr, EventArgs{});
     }},
    {"ranking", [](ScreenTextsTest& t) { t.ui()->ShowLeaderboard(); }},
};

// Labels that keep to one line in every language (they shrink rather than wrap).
const char* const kOneLine[] = {"StartButton/text", "reviveBTN/text"};

// Labels built from a text of the table: on the screen named, they show the key's text in the
// language, its "XXX" filled with a number.
struct ShownText {
  const char* screen;
  const char* object;
  const char* key;
};
const ShownText kShownTexts[] = {
    {"finish", "finishLevelText", "LEVEL_PASSED"},
    {"hell finish", "finishLevelText", "HELL_STAGE_PASSED"},
};

bool showsKey(const std::string& text, const std::string& key) {
  const std::string pattern = Localization::TextOr(key);
  const size_t x = pattern.find("XXX");
  if (x == std::string::npos) return text == pattern;
  const std::string head = pattern.substr(0, x), tail = pattern.substr(x + 3);
  if (text.size() <= head.size() + tail.size() || text.rfind(head, 0) != 0 ||
      text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string middle = text.substr(head.size(), text.size() - head.size() - tail.size());
  return std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A word of three Latin letters or more, outside colour tags: text left in English. "MAX" is
// read as a mark in every script.
bool hasLatinWord(const std::string& text) {
  std::string word;
  bool tag = false;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (c == '<') tag = true;
    if (c == '>') tag = false;
    if (!tag && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      word += c;
      continue;
    }
    if (word.size() >= 3 && word != "MAX") return true;
    word.clear();
  }
  return false;
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string pathOf(const engine::GameObject* g) {
  std::string p = g->name;
  for (const engine::GameObject* a = g->parent(); a && a->parent(); a = a->parent()) p = a->name + "/" + p;
  return p;
}

std::string show(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
  return s.str();
}

std::string describe(const DrawnWidget& d) {
  std::string lines;
  for (const std::string& l : d.lines) lines += (lines.empty() ? "" : " | ") + l;
  return pathOf(d.object) + " \"" + lines + "\" at " + std::to_string(int(d.pixelSize)) + " px";
}

Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}
bool contains(const Rect& outer, const Rect& inner, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}
// What of a widget shows: all of it, or what its scroll view lets through.
Rect shown(const DrawnWidget& d) { return d.clipped ? intersect(d.drawn, d.clip) : d.drawn; }

// The keys of the texts: a label showing one lost its text.
std::vector<std::string> tableKeys() {
  std::vector<std::string> keys;
  std::ifstream in(std::string(RINGFALL_DATA) + "/Localization.csv");
  for (std::string line; std::getline(in, line);) {
    std::string key = line.substr(0, line.find(','));
    if (key.find('_') != std::string::npos) keys.push_back(key);
  }
  return keys;
}

// The faults of one drawn screen, one line each.
std::vector<std::string> faults(const std::vector<DrawnWidget>& drawn, const Window& win, bool smallest, bool latinFree,
                                const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  const Rect screen{0, 0, float(win.w), float(win.h)};
  std::vector<size_t> labels;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const DrawnWidget& d = drawn[i];
    if (!d.label || d.alpha < 0.05f || shown(d).width <= 0) continue;
    labels.push_back(i);
    const std::string who = describe(d);
    if (d.missingGlyphs > 0) out.push_back(who + ": " + std::to_string(d.missingGlyphs) + " characters no font has");
    if (d.cutWord) out.push_back(who + ": a word cut in two");
    if (d.loneCharacter) out.push_back(who + ": a line of one lone character");
    if (!contains(d.box, d.drawn, 1.0f)) out.push_back(who + ": runs out of its box " + show(d.box));
    if (!d.clipped && !contains(screen, d.drawn, 0.5f)) out.push_back(who + ": runs off the window");
    if (smallest && d.pixelSize < kSmallestText) out.push_back(who + ": smaller than 12 px");
    if (d.text.find(Localization::kNotFound) != std::string::npos) out.push_back(who + ": a text not found");
    if (latinFree && hasLatinWord(d.text))
      out.push_back(who + ": shows Latin words in a language written without them");
    for (const char* one : kOneLine)
      if (d.lines.size() > 1 && endsWith(pathOf(d.object), one)) out.push_back(who + ": breaks onto a second line");
    for (const std::string& k : keys)
      if (d.text.find(k) != std::string::npos) out.push_back(who + ": shows the key " + k);
  }
  // A picture drawn later over part of a label hides that part; one over all of it is a layer
  // above (a box over the screen).
  for (size_t i : labels)
    for (size_t k = i + 1; k < drawn.size(); ++k) {
      const DrawnWidget& over = drawn[k];
      if (over.label || over.alpha < 0.5f) continue;
      if (contains(shown(over), shown(drawn[i]), 0)) break;
      const Rect part = intersect(shown(drawn[i]), shown(over));
      if (part.width > 0.5f && part.height > 0.5f)
        out.push_back(describe(drawn[i]) + " is partly under " + pathOf(over.object) + " at " + show(part));
    }
  // Below a label lies what it is written on, all of it on one picture: it runs over no edge.
  for (size_t i : labels)
    for (size_t k = i; k-- > 0;) {
      const DrawnWidget& under = drawn[k];
      if (under.label || under.alpha < 0.5f) continue;
      if (contains(shown(under), shown(drawn[i]), 0.5f)) break;
      const Rect part = intersect(shown(drawn[i]), shown(under));
      if (part.width > 0.5f && part.height > 0.5f)
        out.push_back(describe(drawn[i]) + " runs over the edge of " + pathOf(under.object) + " at " + show(part));
    }
  // Two labels overlap when their letters meet and nothing opaque enough lies between them.
  for (size_t a = 0; a < labels.size(); ++a)
    for (size_t b = a + 1; b < labels.size(); ++b) {
      const DrawnWidget& lower = drawn[labels[a]];
      const DrawnWidget& upper = drawn[labels[b]];
      const Rect both = intersect(shown(lower), shown(upper));
      if (both.width <= 0.5f || both.height <= 0.5f) continue;
      bool covered = false;
      for (size_t k = labels[a] + 1; k < labels[b] && !covered; ++k)
        covered = !drawn[k].label && drawn[k].alpha >= 0.5f && contains(shown(drawn[k]), both, 0);
      if (!covered) out.push_back(describe(lower) + " and " + describe(upper) + " overlap at " + show(both));
    }
  return out;
}

}  // namespace

TEST_P(ScreenTextsTest, EveryLabelReadsWholeInItsBoxAtEveryWindowSize) {
  OffscreenGpu& g = gpu();
  if (!g.ok && g.error.rfind("renderer:", 0) == 0) FAIL() << g.error;
  if (!g.ok) GTEST_SKIP() << "no offscreen GL context on this machine: " << g.error;
  ASSERT_TRUE(engine::render::TextRenderer::Shared().Init()) << "no font: labels cannot be drawn";
  const char* shots = std::getenv("RINGFALL_SCREEN_SHOTS");
  const std::vector<std::string> keys = tableKeys();
  const std::string language = GetParam();
  const bool latinFree = language == "ja" || language == "zh-Hans" || language == "ru";
  ASSERT_GT(keys.size(), 10u);
  g.renderer.SetRecordWidgets(true);
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    StartOver();
    engine::Screen::Current().width = kWindows[0].w;
    engine::Screen::Current().height = kWindows[0].h;
    ASSERT_TRUE(LoadGameScene());
    screen.open(*this);
    Frames(150);  // panels come in, the level's end plays out
    for (const Window& win : kWindows) {
      const std::string where =
          std::string(GetParam()) + " " + screen.name + " " + std::to_string(win.w) + "x" + std::to_string(win.h);
      engine::Screen::Current().width = win.w;
      engine::Screen::Current().height = win.h;
      g.renderer.Resize(win.w, win.h);
      Frames(1);
      g.renderer.DrawFrame();
      if (shots) {
        std::string file = where;
        std::replace(file.begin(), file.end(), ' ', '-');
        std::filesystem::create_directories(shots);
        g.renderer.SavePng(std::string(shots) + "/" + file + ".png");
      }
      size_t labels = 0;
      for (const DrawnWidget& d : g.renderer.drawnWidgets()) labels += d.label ? 1 : 0;
      EXPECT_GT(labels, 2u) << where << ": the screen shows its texts";
      for (const std::string& f : faults(g.renderer.drawnWidgets(), win, &win == &kWindows[0], latinFree, keys))
        ADD_FAILURE() << where << ": " << f;
      for (const ShownText& s : kShownTexts) {
        if (s.screen != std::string(screen.name)) continue;
        const auto& drawn = g.renderer.drawnWidgets();
        auto it = std::find_if(drawn.begin(), drawn.end(),
                               [&](const DrawnWidget& d) { return d.label && d.object->name == s.object; });
        if (it == drawn.end())
          ADD_FAILURE() << where << ": no " << s.object << " drawn";
        else
          EXPECT_TRUE(showsKey(it->text, s.key))
              << where << ": " << s.object << " shows \"" << it->text << "\", not the text of " << s.key;
      }
    }
  }
  g.renderer.SetRecordWidgets(false);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextsTest,
                         ::testing::Values("en", "de", "it", "es", "pt", "ja", "zh-Hans", "fr", "ru"),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::erase(n, '-');
                           return n;
                         });
