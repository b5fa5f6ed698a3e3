#include "flow/star_display.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "flow/level.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"

namespace bs {

namespace {

// The star is drawn as rows of rectangles, the only shape the interface draws: enough rows for its points to read
// at a mission button's size, each a little taller than its share so that no seam shows between them.
constexpr int kStarRows = 16;
constexpr float kRowOverlap = 0.6f;
constexpr float kInnerRadius = 0.382f;  // of the outer: the regular five-pointed star

struct Span {
  float x0, x1, y, height;
};

// The rows of a star with one point up, fitted and centred in a `size` rectangle (y up, origin at its centre).
std::vector<Span> starRows(Vec2 size) {
  std::vector<Vec2> corners;
  for (int i = 0; i < 10; ++i) {
    float angle = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    float r = i % 2 ? kInnerRadius : 1.0f;
    corners.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  float bottom = std::sin(std::numbers::pi_v<float> / 2 + 4 * std::numbers::pi_v<float> / 5);  // the lower points
  float width = 2 * std::cos(std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float> / 5);
  float height = 1 - bottom;
  float scale = std::min(size.x / width, size.y / height);
  float lift = -(1 + bottom) / 2 * scale;  // puts the middle of its height on the rectangle's
  std::vector<Span> rows;
  float rowHeight = height * scale / kStarRows;
  for (int row = 0; row < kStarRows; ++row) {
    float y = 1 - (static_cast<float>(row) + 0.5f) * height / kStarRows;
    std::vector<float> xs;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
      if ((a.y > y) == (b.y > y)) continue;
      xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      rows.push_back({xs[i] * scale, xs[i + 1] * scale, y * scale + lift, rowHeight + kRowOverlap});
  }
  return rows;
}

}  // namespace

void StarIcon::start() {
  if (built_) return;
  built_ = true;
  for (const Span& s : starRows(gameObject().get<RectTransform>()->sizeDelta)) {
    GameObject& row = scene().create("Row", &gameObject());
    row.setLayer(gameObject().layer());
    RectTransform& rt = row.add<RectTransform>();
    rt.anchoredPosition = {(s.x0 + s.x1) / 2, s.y};
    rt.sizeDelta = {s.x1 - s.x0, s.height};
    Image& image = row.add<Image>();
    image.color = color;
    image.raycastTarget = false;  // a tap on a star is a tap on the button it lies on
  }
}

void StarIcon::show(const Color& c) {
  color = c;
  start();
  for (GameObject* row : transform().children()) row->get<Image>()->color = c;
}

std::string CompletionStars::goalLine(const StarKind& kind, const StarThreshold& row) {
  return fmt::format("GOAL {}{}", row.*kind.threshold, kind.unit);
}

std::string CompletionStars::summaryLine(StarSet now, StarSet kept) {
  return fmt::format("STARS {} OF 3 THIS RUN, {} KEPT", starCount(now), starCount(kept));
}

void CompletionStars::start() {
  const MissionTally& won = MissionTally::won;
  // The goal has kept this run's stars already: those kept and not earned now come from an earlier run.
  StarSet kept = won.mission ? starsKept(store(), won.mission) : 0;
  const StarThresholds* thresholds = starThresholds();
  for (std::size_t k = 0; k < kStarKinds.size(); ++k) {
    const StarKind& kind = kStarKinds[k];
    int i = static_cast<int>(k);
    stars[i]->show(won.stars & kind.bit ? kStarEarnedNow : kept & kind.bit ? kStarKept : kStarNotYet);
    goals[i]->text = thresholds && won.mission ? goalLine(kind, (*thresholds)[static_cast<std::size_t>(won.mission - 1)]) : "";
  }
  summary->text = won.mission ? summaryLine(won.stars, kept) : "";
}

void MissionStars::start() {
  std::vector<Button*> buttons;
  scene().forEachComponent<Button>([&](Button& b) { buttons.push_back(&b); });
  for (Button* button : buttons) {
    int mission = missionStartedBy(*button);
    Ref<GameObject> row = button->transform().find("Stars");
    if (!mission || !row) continue;
    StarSet kept = starsKept(store(), mission);
    const std::vector<GameObject*>& icons = row->transform().children();
    for (std::size_t k = 0; k < kStarKinds.size() && k < icons.size(); ++k)
      icons[k]->get<StarIcon>()->show(kept & kStarKinds[k].bit ? kStarEarnedNow : kStarNotYet);
  }
}

}  // namespace bs
