// The lights that mark the world: the sun in its glow and the shadows it casts, kept from frame to frame where the
// shapes hold still, and the goal's beacon, which marks the way out without washing the end area in its green.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "picture.h"
#include "app/render/screenshot.h"
#include "app/render/world_pass.h"
#include "platform/math/quat.h"
#include "platform/render/light.h"
#include "platform/render/sky.h"

namespace bs::test {
namespace {

double luminance(Rgb c) { return (2.0 * c.r + 5.0 * c.g + c.b) / 8.0; }
double greenOver(Rgb c) { return c.g - (c.r + c.b) / 2.0; }

class SunTest : public PictureTest {};

// The base's dusk: the sun low ahead, looked straight at.
TEST_F(SunTest, TheSunIsOneDiscInAGlowThatFadesAwayFromIt) {
  constexpr int w = 640, h = 360;
  auto& sky = scene().create("Sky").add<Sky>();
  sky.horizon = {0.86f, 0.52f, 0.34f, 1};
  sky.zenith = {0.1f, 0.13f, 0.28f, 1};
  sky.toSun = normalized(Vec3{0.42f, 0.2f, 0.88f});
  sky.sun = {0.95f, 0.6f, 0.36f, 1};
  camera->transform().setRotation(Quat::lookRotation(sky.toSun));
  Picture p = draw(w, h);

  // A degree off the sun's centre, across the picture, in pixels.
  auto across = [&](float degrees) {
    float f = 1.0f / std::tan(camera->fieldOfView * 0.5f * kDegToRad);
    return static_cast<int>(std::lround(f * h / w * std::tan(degrees * kDegToRad) * w / 2));
  };
  Rgb centre = p.at(w / 2, h / 2), near = p.at(w / 2 + across(3), h / 2), far = p.at(w / 2 + across(15), h / 2);
  SCOPED_TRACE(::testing::Message() << "centre " << centre << ", 3 degrees off " << near << ", 15 off " << far);
  EXPECT_GT(luminance(centre), 220) << "the disc";
  EXPECT_GT(luminance(near), luminance(far) + 40) << "its glow";

  // The bright pixels make one disc: a fill from the centre reaches every one of them.
  const double bright = 0.9 * luminance(centre);
  std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
  std::vector<std::pair<int, int>> todo{{w / 2, h / 2}};
  int filled = 0;
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<std::size_t>(y * w + x)]) continue;
    seen[static_cast<std::size_t>(y * w + x)] = 1;
    if (luminance(p.at(x, y)) < bright) continue;
    ++filled;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  int all = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) all += luminance(p.at(x, y)) >= bright;
  EXPECT_EQ(filled, all) << "a second bright disc beside the sun";
}

// The shipped goal beacon's light (every mission's is the same), and how high over the goal it burns.
struct Beacon {
  Color color;
  float range = 0, intensity = 0, height = 0;
};

std::optional<Beacon> shippedBeacon() {
  std::ifstream in(std::filesystem::path(BS_CONTENT_DIR) / "scenes" / "GamePlay.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  std::optional<Beacon> found;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (found) return;
    if (o.value("name", "") == "Beacon")
      for (const auto& child : o.value("children", nlohmann::json::array()))
        for (const auto& c : child.value("components", nlohmann::json::array()))
          if (c["type"] == "Light") {
            const auto& f = c["fields"];
            auto colour = f["color"].get<std::vector<float>>();
            found = Beacon{{colour[0], colour[1], colour[2], 1}, f.value("range", 10.0f), f.value("intensity", 1.0f),
                           child["transform"]["position"][1].get<float>()};
          }
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& o : doc["objects"]) walk(o);
  return found;
}

class GoalLightTest : public PictureTest {};

// Over grey paving, the beacon's light shows green right under it and leaves the paving 4 m away its own colour
// (it once flooded the whole end area lime green).
TEST_F(GoalLightTest, MarksTheGoalWithoutFloodingTheAreaGreen) {
  std::optional<Beacon> beacon = shippedBeacon();
  ASSERT_TRUE(beacon) << "no beacon light in the shipped missions";
  primitive("Paving", "box", {0, -0.1f, 10}, {40, 0.2f, 30}, {0.4f, 0.4f, 0.42f, 1});
  const Vec3 goal{0, 0, 6};
  auto [footX, footY] = pixelOf(goal);
  auto [asideX, asideY] = pixelOf(goal + Vec3{4, 0, 0});
  Picture dark = draw();
  GameObject& lamp = scene().create("Beacon");
  lamp.transform().setPosition(goal + Vec3{0, beacon->height, 0});
  auto& light = lamp.add<Light>();
  light.color = beacon->color;
  light.range = beacon->range;
  light.intensity = beacon->intensity;
  Picture lit = draw();
  double underIt = greenOver(lit.at(footX, footY)) - greenOver(dark.at(footX, footY));
  double aside = greenOver(lit.at(asideX, asideY)) - greenOver(dark.at(asideX, asideY));
  SCOPED_TRACE(::testing::Message() << "under it " << dark.at(footX, footY) << " -> " << lit.at(footX, footY)
                                    << ", 4 m aside " << dark.at(asideX, asideY) << " -> " << lit.at(asideX, asideY));
  EXPECT_GT(underIt, 15) << "the goal is marked";
  EXPECT_LT(aside, 8) << "the area round it is washed green";
}

}  // namespace
}  // namespace bs::test

namespace bs::test {
namespace {

// A yard in the sun: paving, a wall, and a crate at `crate` (none when absent), seen from above the paving.
void yard(Scene& scene, std::optional<Vec3> crate) {
  GameObject& eye = scene.create("Main Camera");
  eye.transform().setPosition({0, 6, -6});
  eye.transform().setRotation(Quat::lookRotation(Vec3{0, 0, 4} - Vec3{0, 6, -6}));
  eye.add<Camera>();
  auto solid = [&](const char* name, Vec3 at, Vec3 size, Color colour) {
    GameObject& o = scene.create(name);
    o.transform().setPosition(at);
    auto& p = o.add<PrimitiveRenderer>();
    p.size = size;
    p.color = colour;
  };
  solid("Paving", {0, -0.1f, 4}, {30, 0.2f, 30}, {0.6f, 0.6f, 0.6f, 1});
  solid("Wall", {-3, 1.5f, 6}, {1, 3, 6}, {0.5f, 0.45f, 0.4f, 1});
  if (crate) solid("Crate", *crate, {1.2f, 1.2f, 1.2f}, {0.5f, 0.35f, 0.2f, 1});
}

std::vector<uint8_t> picture(Engine& engine) {
  std::vector<uint8_t> rgba;
  std::string error;
  EXPECT_TRUE(renderToPixels(engine, 320, 180, &rgba, &error)) << error;
  return rgba;
}

// The same yard built anew and drawn once: nothing of it was drawn before, so its shadows are drawn whole.
std::vector<uint8_t> drawnAfresh(std::optional<Vec3> crate) {
  Engine engine;
  yard(engine.newScene("Afresh"), crate);
  return picture(engine);
}

// The renderer keeps the sun's picture of the shapes that hold still from frame to frame: a crate that moves, stops
// and goes casts its shadow where it is, every frame, as a yard drawn afresh shows it.
TEST(StillShadows, ACrateThatMovesStopsAndGoesCastsItsShadowWhereItIsEveryFrame) {
  // Drawn first: a yard drawn in between would be another scene's frame, after which nothing holds still.
  const Vec3 first{1, 0.6f, 3}, then{2, 0.6f, 5};
  std::vector<uint8_t> atFirst = drawnAfresh(first), atThen = drawnAfresh(then), without = drawnAfresh(std::nullopt);
  ASSERT_NE(atFirst, atThen);
  Engine engine;
  Scene& scene = engine.newScene("Yard");
  yard(scene, first);
  GameObject& crate = *scene.find("/Crate");
  auto holdStill = [&] {
    for (int i = 0; i <= render::kStillFrames; ++i) picture(engine);
  };
  holdStill();  // the wall and the crate: kept
  EXPECT_EQ(picture(engine), atFirst) << "held still";
  crate.transform().setPosition(then);
  EXPECT_EQ(picture(engine), atThen) << "the frame it moved";
  holdStill();
  EXPECT_EQ(picture(engine), atThen) << "stopped there";
  crate.setActive(false);
  EXPECT_EQ(picture(engine), without) << "gone";
}

}  // namespace
}  // namespace bs::test
