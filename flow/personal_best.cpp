#include "flow/personal_best.h"

#include <fmt/format.h>

#include <cmath>

#include "flow/progress_keys.h"
#include "platform/scene/scene.h"

namespace bs {

namespace {

constexpr float kLineHeight = 18;  // reference pixels, along the top of the mission's button (its WON band is below)
constexpr float kLineFontSize = 14;
const Color kBestColor{0.95f, 0.85f, 0.4f, 1};

// The mission a level-selection button starts, from its launch handler and the index it stores; 0 for none.
int missionOfButton(const Button& button) {
  for (const HandlerBinding& b : button.onClick)
    for (const keys::MissionScene& m : keys::kMissionScenes)
      if (b.method && b.method->name == m.launch) return keys::missionOf(m.scene, b.argument);
  return 0;
}

}  // namespace

std::string secondsLeftLine(float timeLeft) {
  return fmt::format("{} S", static_cast<int>(std::floor(std::max(timeLeft, 0.0f))));
}

std::string bestLine(const ShownBest& best) { return fmt::format("BEST {}  {}", best.score, secondsLeftLine(best.timeLeft)); }

void MissionBests::start() {
  PersonalBests* bests = personalBests();
  if (!bests) return;
  std::vector<Button*> buttons;
  scene().forEachObject([&](GameObject& o) {
    for (Button* b : o.getAll<Button>()) buttons.push_back(b);
  });
  for (Button* button : buttons) {
    int mission = missionOfButton(*button);
    std::optional<ShownBest> best = mission ? bests->best(mission) : std::nullopt;
    if (!best) continue;
    GameObject& line = scene().create("Best", &button->gameObject());
    line.setLayer(button->gameObject().layer());
    RectTransform& rt = line.add<RectTransform>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, -2};
    rt.sizeDelta = {0, kLineHeight};
    Text& text = line.add<Text>();
    text.text = bestLine(*best);
    text.fontSize = kLineFontSize;
    text.color = kBestColor;
    line.add<Button>().onClick.push_back({Ref<Component>(this), type().method("watch"), mission});
  }
}

void MissionBests::watch(int32_t mission) { personalBests()->watch(mission); }

void CompletionBest::update() {
  PersonalBests* bests = personalBests();
  if (!bests || mission_ != 0) return;
  std::optional<EndedRun> run = bests->lastRun();
  if (!run) return;
  mission_ = run->mission;
  std::optional<ShownBest> best = bests->best(mission_);
  if (!best) return;
  label->text = run->newBest ? "NEW BEST!  TAP TO WATCH" : bestLine(*best) + "  TAP TO WATCH";
  label->gameObject().setActive(true);
}

void CompletionBest::watch() {
  if (mission_ != 0 && personalBests()) personalBests()->watch(mission_);
}

}  // namespace bs
