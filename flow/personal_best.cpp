/*
 * Puts the bests kept by personalBests() on two screens and passes taps back to it. MissionBests
 * builds its lines once at start, one for each button that starts a mission with a best.
 * CompletionBest asks every frame until the last run is known, then fills its label once.
 */
#include "flow/personal_best.h"

#include <fmt/format.h>

#include <cmath>

#include "flow/level.h"
#include "flow/progress_keys.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace bs {

namespace {

// Reference pixels: a button of its own beside the mission's, as tall as it, so that a thumb picks the one it means;
// its text no smaller than the smallest label a phone's player reads.
constexpr float kLineGap = 4;
constexpr float kLineWidth = 116;
constexpr float kLineFontSize = 23;
const Color kBestColor{0.95f, 0.85f, 0.4f, 1};
const Color kBestPlate{0.16f, 0.18f, 0.22f, 1};

}  // namespace

std::string secondsLeftLine(float timeLeft) {
  // Cut down to whole seconds, so 30.9 reads "30 S"; a negative time reads "0 S".
  return fmt::format("{} S", static_cast<int>(std::floor(std::max(timeLeft, 0.0f))));
}

std::string bestLine(const ShownBest& best) { return fmt::format("BEST {}  {}", best.score, secondsLeftLine(best.timeLeft)); }

void MissionBests::start() {
  PersonalBests* bests = personalBests();
  if (!bests) return;
  // Buttons are gathered before any line is made, because each line adds an object with a Button
  // of its own to the scene being walked.
  std::vector<Button*> buttons;
  scene().forEachObject([&](GameObject& o) {
    for (Button* b : o.getAll<Button>()) buttons.push_back(b);
  });
  for (Button* button : buttons) {
    int mission = missionStartedBy(*button);
    std::optional<ShownBest> best = mission ? bests->best(mission) : std::nullopt;
    if (!best) continue;
    GameObject& line = scene().create("Best", &button->gameObject());
    line.setLayer(button->gameObject().layer());
    RectTransform& rt = line.add<RectTransform>();
    // Anchored to the right edge over the full height: the zero in sizeDelta keeps the line as
    // tall as its button, and the pivot makes it grow rightwards from the gap.
    rt.anchorMin = {1, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0, 0.5f};
    rt.anchoredPosition = {kLineGap, 0};
    rt.sizeDelta = {kLineWidth, 0};
    line.add<Image>().color = kBestPlate;
    Text& text = line.add<Text>();
    text.text = bestLine(*best);
    text.fontSize = kLineFontSize;
    text.color = kBestColor;
    // "watch" is looked up by the name given in describe, so the two must stay the same.
    line.add<Button>().onClick.push_back({Ref<Component>(this), type().method("watch"), mission});
  }
}

void MissionBests::watch(int32_t mission) { personalBests()->watch(mission); }

void CompletionBest::update() {
  PersonalBests* bests = personalBests();
  if (!bests || mission_ != 0) return;
  std::optional<EndedRun> run = bests->lastRun();
  if (!run) return;
  // Set even when no best is found, so the label is settled once and later frames return early.
  mission_ = run->mission;
  std::optional<ShownBest> best = bests->best(mission_);
  if (!best) return;
  std::string watch = fmt::format("{} TO WATCH", engine().pressWord());
  label->text = run->newBest ? "NEW BEST!  " + watch : bestLine(*best) + "  " + watch;
  label->gameObject().setActive(true);
}

void CompletionBest::watch() {
  if (mission_ != 0 && personalBests()) personalBests()->watch(mission_);
}

}  // namespace bs
