#pragma once
// The advertising service: full-screen interstitials and rewarded videos. The game asks and carries on; it waits for
// neither. A rewarded video watched to the end reports its reward identifier once, on the main thread, from the
// engine's frame; one that is skipped, fails or is not available reports nothing. Whether a service is there at all
// the game may ask, so that it offers nothing a player cannot have: no free cash for a video that never shows, no
// wait for a reward that never comes.
#include <cstdint>
#include <functional>
#include <memory>

namespace bs {

using RewardCompleted = std::function<void(int32_t rewardId)>;

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void showInterstitial() = 0;
  virtual void showRewarded(int32_t rewardId, RewardCompleted onCompleted) = 0;
  // An ad network is there: it shows videos and reports the rewarded ones watched.
  virtual bool present() const = 0;
};

// No ad network: every request is skipped and no reward ever arrives.
class NoAds final : public AdService {
 public:
  void showInterstitial() override {}
  void showRewarded(int32_t, RewardCompleted) override {}
  bool present() const override { return false; }
};

// The service the game asks; the absent one until the program installs another.
AdService& ads();
// Installs `service`; nullptr goes back to the absent one.
void setAds(std::unique_ptr<AdService> service);

}  // namespace bs
