#include "platform/ads/local_ads.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace bs {

namespace {

// Above every canvas the game's scenes hold.
constexpr int32_t kAdSortOrder = 32000;

RectTransform& stretch(GameObject& o) {
  RectTransform& rt = o.add<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  return rt;
}

// Builds the panel in the running scene; nullptr when no scene is running (the request is skipped).
AdPanel* openPanel(double seconds, std::string caption) {
  Scene* scene = Engine::current().scene();
  if (!scene) return nullptr;
  GameObject& root = scene->create(kAdPanelName);
  root.setActive(false);  // everything in place before it wakes
  root.add<Canvas>().sortOrder = kAdSortOrder;
  stretch(root);
  AdPanel& panel = root.add<AdPanel>();
  panel.seconds = seconds;

  GameObject& backdrop = scene->create("Backdrop", &root);
  stretch(backdrop);
  backdrop.add<Image>().color = {0.05f, 0.05f, 0.08f, 1};
  backdrop.add<Button>();  // catches every touch; bound to close for interstitials

  GameObject& label = scene->create("Caption", &root);
  stretch(label);
  Text& text = label.add<Text>();
  text.text = std::move(caption);
  text.fontSize = 48;
  panel.caption = &text;
  return &panel;
}

}  // namespace

void LocalAds::showInterstitial() {
  AdPanel* panel = openPanel(kInterstitialSeconds, "Advertisement");
  if (!panel) return;
  Button& tap = *panel->transform().find("Backdrop")->get<Button>();
  tap.onClick.push_back({Ref<Component>(panel), panel->type().method("close"), 0});
  panel->gameObject().setActive(true);
}

void LocalAds::showRewarded(int32_t rewardId, RewardCompleted onCompleted) {
  AdPanel* panel = openPanel(kRewardedSeconds, fmt::format("Reward in {}", kRewardedSeconds));
  if (!panel) return;
  panel->rewardId = rewardId;
  panel->onCompleted = std::move(onCompleted);
  panel->gameObject().setActive(true);
}

void AdPanel::awake() { shownAt_ = time().unscaledTime; }

void AdPanel::update() {
  if (finished_) return;
  double left = seconds - (time().unscaledTime - shownAt_);
  if (left <= 0) return finish(true);
  if (onCompleted) caption->text = fmt::format("Reward in {}", static_cast<int>(std::ceil(left)));
}

void AdPanel::close() {
  if (!finished_) finish(false);
}

void AdPanel::finish(bool watched) {
  finished_ = true;
  destroy(gameObject());
  if (!watched || !onCompleted) return;
  // Reported where button presses run: on the main thread, guarded, whatever the time scale.
  engine().post(fmt::format("rewarded video {} completed", rewardId),
                [done = onCompleted, id = rewardId] { done(id); });
}

std::unique_ptr<AdService> makeAds(std::string_view kind) {
  if (kind == "none") return std::make_unique<NoAds>();
  if (kind == "local") return std::make_unique<LocalAds>();
  throw std::invalid_argument(fmt::format("unknown ad service \"{}\" (none or local)", kind));
}

}  // namespace bs
