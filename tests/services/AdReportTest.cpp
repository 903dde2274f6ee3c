/*
 * Checks the text of ad reports and which ad callbacks file one. The first tests call AdManager
 * directly, through ReportAd or through BuildReport and then SerializeReport, with the wall clock
 * set by hand so that the timestamps are known. Two tables then pin how adapter names and failure
 * messages turn into the numbers a report carries. The last test calls the handlers of a started
 * manager and reads back what was filed, clearing older reports before each call.
 */
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "platform/Prefs.h"
#include "platform/services/EngineVideoAds.h"

namespace {
class AdReportTest : public AdFixture {};
using M = AdManager;
}  // namespace

TEST_F(AdReportTest, AReportIsTwelvePairsInOrderUnderItsTable) {
  engine::WallClock::SetUtcMillis(kStart + 400);  // 1 700 000 000 s after rounding
  // The name passed first comes out near the end, as reserve3. It is no known adapter, so
  // ad_source is 0.
  M::ReportAd("GAME", M::AdsType::RewardVideo, Action::SHOW_BUTTON, true, 0, false, 0, 0);
  // Without a name the reserve3 pair stays, with an empty value, so the number of pairs holds. The
  // last arguments land as failure=2, remove_ads=1, reserve1=123456 and reserve2=1.
  M::ReportAd(std::nullopt, M::AdsType::Interstitial, Action::ADS_REQ_FAIL, true, 2, true, 123456, 1);
  ASSERT_EQ(Reports(),
            (std::vector<std::string>{
                "zorvexsdk_ads:uptime2=1700000000&player_time=1700000000&scene=5&action=11&ad_source=0&commercial=1"
                "&failure=0&remove_ads=0&reserve1=0&reserve2=0&reserve3=GAME&reserve4=",
                "zorvexsdk_ads:uptime2=1700000000&player_time=1700000000&scene=1&action=104&ad_source=0&commercial=1"
                "&failure=2&remove_ads=1&reserve1=123456&reserve2=1&reserve3=&reserve4=",
            }));
}

TEST_F(AdReportTest, SecondsPastThirtyTwoBitsAreNarrowedToTheirLowHalf) {
  // 2^31 s plus 5 s is 2147483653 s; less 2^32 that is -2147483643. The cast comes before the
  // shift because 2^31 does not fit a 32-bit int.
  engine::WallClock::SetUtcMillis((int64_t(1) << 31) * 1000 + 5000);
  auto pairs = M::BuildReport("x", M::AdsType::Banner, Action::CLICK, 0, false, 0, false, 0, 0, "attached");
  std::string text = M::SerializeReport(pairs);
  // rfind from position 0 can match at the very start and nowhere else, so this is a prefix test.
  EXPECT_EQ(text.rfind("uptime2=-2147483643&player_time=-2147483643&scene=6&action=2&", 0), 0u) << text;
  EXPECT_NE(text.find("&commercial=0&"), std::string::npos);
  EXPECT_TRUE(text.ends_with("&reserve3=x&reserve4=attached")) << text;
  // The value is already narrowed in the pair, before it becomes text, although the pair holds an
  // int64_t.
  EXPECT_EQ(std::get<int64_t>(pairs[0].second), -2147483643);
}

// The whole name must match: a leading space or another case gives 0, as do empty and absent
// names. Both IronSource adapters share code 4.
TEST_F(AdReportTest, AdapterNamesMapToTheirNetworkCode) {
  struct Case {
    std::optional<std::string> adapter;
    int source;
  } cases[] = {
      {"com.google.ads.mediation.admob.AdMobAdapter", 1},
      {"com.zorvex.ad.Interstitial.AdxAds", 2},
      {ads::EngineVideoAds::kAdapterClassName, 3},
      {"com.google.ads.mediation.ironsource.IronSourceAdapter", 4},
      {"com.google.ads.mediation.ironsource.IronSourceRewardedAdapter", 4},
      {"com.vungle.mediation.VungleAdapter", 5},
      {"com.applovin.mediation.ApplovinAdapter", 6},
      {"com.google.ads.mediation.facebook.FacebookAdapter", 7},
      {"GADMAdapterMoPub", 8},
      {"com.google.ads.mediation.chartboost.ChartboostAdapter", 9},
      {"WMRewardVideoCustomEvent", 10},
      {"com.jirbo.adcolony.AdColonyAdapter", 11},
      {"com.google.ads.mediation.tapjoy.TapjoyAdapter", 12},
      {"GAME", 0},
      {"", 0},
      {std::nullopt, 0},
      {"gadmadaptermopub", 0},  // case matters
      {" GADMAdapterMoPub", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(M::AdSourceOf(c.adapter), c.source) << c.adapter.value_or("(none)");
}

// Only case is forgiven: "no fill " with a trailing space and "nofill" both give 0, the code for
// unknown or absent messages.
TEST_F(AdReportTest, FailureMessagesReduceToCodesIgnoringCase) {
  struct Case {
    std::optional<std::string> message;
    int code;
  } cases[] = {
      {"no fill", 1},        {"NO FILL", 1},        {"No Fill", 1},  {"network error", 2}, {"Network Error", 2},
      {"internal error", 3}, {"INTERNAL ERROR", 3}, {"no fill ", 0}, {"nofill", 0},        {"", 0},
      {std::nullopt, 0},     {"timeout", 0}};
  for (const Case& c : cases) EXPECT_EQ(M::ToErrorCode(c.message), c.code) << c.message.value_or("(none)");
}

TEST_F(AdReportTest, EachSdkCallbackFilesItsOwnReport) {
  AdManager* m = Started();
  // With the flag stored as 1 the table shows which reports carry it: load results have
  // remove_ads=1, while started, rewarded, closed, left and opened have 0.
  engine::Prefs::SetInt("NoAds", 1);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* expect;  // the part of the report from scene to removeAds; "" for no report
  } cases[] = {
      {"loaded", [&] { m->HandleRewardBasedVideoLoaded(nullptr, {}); },
       "scene=5&action=103&ad_source=0&commercial=1&failure=0&remove_ads=1"},
      {"failed", [&] { m->HandleRewardBasedVideoFailedToLoad(nullptr, {"network error"}); },
       "scene=5&action=104&ad_source=0&commercial=1&failure=2&remove_ads=1"},
      {"opened", [&] { m->HandleRewardBasedVideoOpened(nullptr, {}); }, ""},
      {"started", [&] { m->HandleRewardBasedVideoStarted(nullptr, {}); },
       "scene=5&action=3&ad_source=0&commercial=1&failure=0&remove_ads=0&reserve1=0&reserve2=0"},
      {"rewarded",
       [&] {
         m->HandleRewardBasedVideoRewarded(nullptr, {"coins", 2});
       },
       "scene=5&action=4&ad_source=0&commercial=1&failure=0&remove_ads=0&reserve1=0"},
      {"closed", [&] { m->HandleRewardBasedVideoClosed(nullptr, {}); },
       "scene=5&action=7&ad_source=0&commercial=1&failure=0&remove_ads=0&reserve1=0"},
      {"left", [&] { m->HandleRewardBasedVideoLeftApplication(nullptr, {}); },
       "scene=5&action=2&ad_source=0&commercial=1&failure=0&remove_ads=0&reserve1=0"},
      {"banner loaded", [&] { m->HandleOnBannerAdLoaded(nullptr, {}); }, ""},
      {"interstitial loaded", [&] { m->HandleOnAdLoaded(nullptr, {}); },
       "scene=1&action=103&ad_source=0&commercial=1&failure=0&remove_ads=1"},
      {"interstitial failed", [&] { m->HandleOnAdFailedToLoad(nullptr, {"No fill"}); },
       "scene=1&action=104&ad_source=0&commercial=1&failure=1&remove_ads=1"},
      {"interstitial opened", [&] { m->HandleOnAdOpened(nullptr, {}); },
       "scene=1&action=1&ad_source=0&commercial=1&failure=0&remove_ads=0&reserve1=0"},
  };
  for (const Case& c : cases) {
    ClearReports();
    c.call();
    auto r = Reports();
    if (!*c.expect) {
      EXPECT_TRUE(r.empty()) << c.name;
      continue;
    }
    // Stops the test here when nothing was filed, since the next line reads r[0].
    ASSERT_EQ(r.size(), 1u) << c.name;
    EXPECT_NE(r[0].find(c.expect), std::string::npos) << c.name << ": " << r[0];
  }
}
