#pragma once
// A stand-in for an ad network, for tests (`--ads local`); the game itself runs without one. Each request
// puts a full-screen panel into the running scene, above every other canvas, which also keeps touches from the
// game's buttons while it is up:
//  - an interstitial closes itself after 2 seconds or at a tap on it;
//  - a rewarded video stays 5 seconds and then reports its reward, once, in the next frame's input step.
// The panel counts unscaled time, so a paused game (time scale 0) does not hold it up, and its timers run headless
// as well. Loading another scene takes the panel with it, and a reward not yet reported is lost, as with a video
// that was not watched to the end.
#include <string>
#include <string_view>

#include "platform/ads/ad_service.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class LocalAds final : public AdService {
 public:
  static constexpr double kInterstitialSeconds = 2.0;
  static constexpr double kRewardedSeconds = 5.0;

  void showInterstitial() override;
  void showRewarded(int32_t rewardId, RewardCompleted onCompleted) override;
  bool present() const override { return true; }
};

// The panel's own behaviour, on the root of the panel.
class AdPanel : public Component {
 public:
  double seconds = 0;  // how long it stays up, in unscaled time
  int32_t rewardId = 0;
  RewardCompleted onCompleted;  // empty for an interstitial
  Ref<Text> caption;

  void awake() override;
  void update() override;
  // The tap on an interstitial.
  void close();
  bool finished() const { return finished_; }

  static void describe(TypeBuilder<AdPanel>& t) { t.method("close", &AdPanel::close); }

 private:
  void finish(bool watched);
  double shownAt_ = 0;
  bool finished_ = false;
};

// The name of the panel's root object in the scene.
inline constexpr char kAdPanelName[] = "AdPanel";

// The service for `--ads none|local`; any other name throws std::invalid_argument.
std::unique_ptr<AdService> makeAds(std::string_view kind);

}  // namespace bs
