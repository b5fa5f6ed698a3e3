// Every label of a mission's HUD reads against whatever is behind it, in each of the five places: drawn by the
// real renderer at the start of the first mission shown of each place, once as the player sees it and once with
// the labels' text left out, the brightest (or, for dark text, the darkest) pixel left under each label stands at
// least 4.5:1 against the label's colour. Without a plate or an outline, a white label over a bright sky fails.
// Mission 1's intro, whose briefing and skip hint stand over the sky it flies through, is looked at the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/render/screenshot.h"
#include "app/type_list.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/store/memory_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

// A phone's screen held sideways, at half its pixels.
constexpr int kWidth = 1266, kHeight = 585;
constexpr double kLeastContrast = 4.5;

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(double r, double g, double b) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Place {
  const char* name;
  const char* scene;
  int levelNumber;  // the stored index that starts the place's first mission in that scene
  std::size_t leastLabels = 6;  // the time, the health, the score and the kills at least
};
const Place kPlaces[] = {
    {"desert compound (mission 2)", "GamePlay", 1},
    {"streets (mission 7)", "GamePlay", 6},
    {"warehouse (mission 13)", "GamePlay2", 5},
    {"trench line (mission 19)", "GamePlay2", 11},
    {"base at dusk (mission 25)", "GamePlay", 11},
    {"mission 1's intro", "GamePlay", 0, 2},  // the briefing and the skip hint, the HUD not yet on
};

class HudContrast : public ::testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    log().clear();
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }
  std::vector<uint8_t> picture() {
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(renderToPixels(engine, kWidth, kHeight, &rgba, &error)) << error;
    return rgba;
  }
  // The lightest and darkest luminance of the picture inside `r` (layout pixels, origin bottom-left).
  static std::pair<double, double> luminanceRange(const std::vector<uint8_t>& rgba, const Rect& r) {
    double lo = 1, hi = 0;
    int x0 = std::max(0, static_cast<int>(std::ceil(r.x0)) + 1), x1 = std::min(kWidth, static_cast<int>(r.x1) - 1);
    int y0 = std::max(0, static_cast<int>(std::ceil(kHeight - r.y1)) + 1);
    int y1 = std::min(kHeight, static_cast<int>(kHeight - r.y0) - 1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        double l = luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0);
        lo = std::min(lo, l);
        hi = std::max(hi, l);
      }
    return {hi, lo};
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
};

TEST_P(HudContrast, EveryLabelStandsOutFromWhatIsBehindIt) {
  const Place& place = GetParam();
  store.writeInt("Levelnumber", place.levelNumber);
  ASSERT_TRUE(engine.loadNow(place.scene)) << testing::PrintToString(log().lines());
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);  // a second in, the mission's first briefing still up

  std::vector<Text*> labels;
  std::vector<Rect> rects;
  for (const UiElement& e : layoutUi(*engine.scene(), {kWidth, kHeight})) {
    Ref<Text> text = e.object->get<Text>();
    if (!text || !text->enabled() || text->text.empty()) continue;
    labels.push_back(text.get());
    rects.push_back(e.rect);
  }
  ASSERT_GE(labels.size(), place.leastLabels);
  for (Text* t : labels) t->setEnabled(false);
  std::vector<uint8_t> behind = picture();
  for (Text* t : labels) t->setEnabled(true);
  ASSERT_FALSE(behind.empty());

  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Text& t = *labels[i];
    double ink = luminance(t.color.r, t.color.g, t.color.b);
    auto [lightest, darkest] = luminanceRange(behind, rects[i]);
    // Light text is hardest to read over the lightest pixel behind it, dark text over the darkest.
    double worst = ink > 0.18 ? contrast(ink, lightest) : contrast(ink, darkest);
    EXPECT_GE(worst, kLeastContrast) << place.name << ": " << t.gameObject().path() << " \"" << t.text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(FivePlaces, HudContrast, ::testing::ValuesIn(kPlaces), [](const auto& info) {
  return std::string(info.param.scene) + "_" + std::to_string(info.param.levelNumber);
});

}  // namespace
}  // namespace bs::test
