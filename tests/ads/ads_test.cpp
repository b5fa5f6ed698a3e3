// The advertising service: without one every request is skipped; the local stand-in shows a full-screen panel in
// the running scene that an interstitial closes after 2 unscaled seconds or at a tap, and that a rewarded video
// holds for 5 seconds before it reports its reward once.
#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include "platform/ads/local_ads.h"
#include "platform/engine.h"
#include "platform/ui/layout.h"

namespace bs::test {
namespace {

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    bs::log().clear();
    engine.newScene("GameComplete");
    setAds(std::make_unique<LocalAds>());
  }
  void TearDown() override {
    setAds(nullptr);
    EXPECT_EQ(engine.stoppedCallbacks(), 0u) << fmt::format("{}", fmt::join(bs::log().lines(), "\n"));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.frame(kDt);
  }
  // Frames until `seconds` of unscaled time have passed since the request.
  void runUntil(double seconds) {
    while (engine.clock().unscaledTime < requestedAt + seconds) step();
  }
  // Asks as a button handler would: in a frame's input step.
  void request(std::function<void()> ask) {
    engine.post("request", std::move(ask));
    step();
    requestedAt = engine.clock().unscaledTime;
  }
  bool panelShowing() const { return engine.scene()->find(std::string("/") + kAdPanelName).alive(); }
  // A finger on the middle of the screen, as the driver and the window deliver it.
  void tapMiddle() {
    TapResult target = tapAt(*engine.scene(), {0.5f, 0.5f});
    Ref<Button> button(target.button);
    engine.post("tap", [button] {
      if (Button* b = button.get()) b->press();
    });
    step();
  }
  void rewarded(int32_t id) {
    request([this, id] { ads().showRewarded(id, [this](int32_t got) { rewards.push_back(got); }); });
  }

  Engine engine;
  double requestedAt = 0;
  std::vector<int32_t> rewards;
};

TEST_F(AdsTest, WithoutAServiceEveryRequestIsSkipped) {
  setAds(std::make_unique<NoAds>());
  request([] { ads().showInterstitial(); });
  rewarded(0);
  step(600);
  EXPECT_EQ(engine.scene()->objectCount(), 0u);
  EXPECT_TRUE(rewards.empty());
  setAds(nullptr);
  rewarded(0);
  step(600);
  EXPECT_TRUE(rewards.empty()) << "the absent service is the default";
}

TEST_F(AdsTest, AnInterstitialClosesItselfAfterTwoUnscaledSecondsAlsoWhenTheGameIsFrozen) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    engine.setTimeScale(timeScale);
    request([] { ads().showInterstitial(); });
    EXPECT_TRUE(panelShowing());
    runUntil(1.95);
    EXPECT_TRUE(panelShowing());
    runUntil(2.0 + kDt);
    EXPECT_FALSE(panelShowing());
  }
}

TEST_F(AdsTest, ATapOnAnInterstitialClosesItAtOnce) {
  request([] { ads().showInterstitial(); });
  step(10);
  ASSERT_TRUE(panelShowing());
  tapMiddle();
  step();
  EXPECT_FALSE(panelShowing());
}

TEST_F(AdsTest, ThePanelCoversTheScreenAboveTheGamesOwnButtons) {
  GameObject& canvas = engine.scene()->create("Canvas");
  canvas.add<Canvas>().sortOrder = 10;
  RectTransform& full = canvas.add<RectTransform>();
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.sizeDelta = {0, 0};
  GameObject& play = engine.scene()->create("Play", &canvas);
  play.add<RectTransform>().sizeDelta = {400, 200};
  play.add<Image>();
  Button& button = play.add<Button>();
  step();
  ASSERT_EQ(tapAt(*engine.scene(), {0.5f, 0.5f}).button, &button);
  request([] { ads().showInterstitial(); });
  TapResult under = tapAt(*engine.scene(), {0.5f, 0.5f});
  ASSERT_NE(under.button, nullptr);
  EXPECT_NE(under.button, &button);
  EXPECT_TRUE(under.button->gameObject().transform().isChildOf(*engine.scene()->find(std::string("/") + kAdPanelName)));
}

TEST_F(AdsTest, ARewardedVideoReportsItsRewardOnceFiveSecondsLater) {
  rewarded(7);
  runUntil(4.95);
  EXPECT_TRUE(panelShowing());
  EXPECT_TRUE(rewards.empty());
  runUntil(5.0 + 2 * kDt);  // due in one frame, reported in the next one's input step
  EXPECT_FALSE(panelShowing());
  EXPECT_EQ(rewards, std::vector<int32_t>{7});
  step(600);
  EXPECT_EQ(rewards, std::vector<int32_t>{7}) << "once";
}

TEST_F(AdsTest, ARewardedVideoRunsOnWhileTheGameIsFrozenAndCannotBeTappedAway) {
  engine.setTimeScale(0);
  rewarded(0);
  step(30);
  tapMiddle();
  EXPECT_TRUE(panelShowing()) << "a rewarded video is watched to the end";
  runUntil(5.0 + 2 * kDt);
  EXPECT_EQ(rewards, std::vector<int32_t>{0});
}

TEST_F(AdsTest, TwoRewardedVideosReportTheirOwnRewards) {
  rewarded(1);
  step(60);
  rewarded(2);
  runUntil(5.0 + 2 * kDt);
  EXPECT_EQ(rewards, (std::vector<int32_t>{1, 2}));
}

TEST_F(AdsTest, LeavingTheSceneTakesThePanelAndItsUnreportedRewardWithIt) {
  rewarded(0);
  step(60);
  engine.newScene("GameOver");
  step(600);
  EXPECT_TRUE(rewards.empty());
}

TEST_F(AdsTest, TheProgramPicksTheServiceByName) {
  EXPECT_NE(dynamic_cast<NoAds*>(makeAds("none").get()), nullptr);
  EXPECT_NE(dynamic_cast<LocalAds*>(makeAds("local").get()), nullptr);
  EXPECT_THROW(makeAds("admob"), std::invalid_argument);
}

}  // namespace
}  // namespace bs::test
