// Pictures of small scenes drawn offscreen, checked by what a player would see in them: the sky where nothing is,
// each shape's colour and outline where it stands, what is in front hiding what is behind, the UI laid over it.
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "app/render/font.h"
#include "app/render/lit_pass.h"
#include "app/render/screenshot.h"
#include "picture.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sky.h"

namespace bs::test {
namespace {

bool redDominant(Rgb c) { return c.r > 90 && c.r > 3 * c.g && c.r > 3 * c.b; }

// A place's sky with colours far apart, the sun behind the camera: what the camera sees of it is its gradient.
Sky& dayAndNight(Scene& scene) {
  Sky& sky = scene.create("Sky").add<Sky>();
  sky.horizon = {0.9f, 0.7f, 0.5f, 1};
  sky.zenith = {0.1f, 0.2f, 0.6f, 1};
  sky.toSun = {0, 0.3f, -1};
  return sky;
}

int distanceBetween(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST_F(PictureTest, TheSkyFillsWhatNothingCoversHazyAtTheHorizonAndDeeperTowardTheZenith) {
  Sky& sky = dayAndNight(scene());
  primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
  Picture p = draw();
  Rgb horizon = toRgb(sky.horizon), zenith = toRgb(sky.zenith);
  // The camera looks level: the middle row is the horizon, and below it the haze goes on.
  for (auto [x, y] : {std::pair{0, kHeight / 2}, {kWidth - 1, kHeight / 2}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_LE(distanceBetween(p.at(x, y), horizon), 6) << x << "," << y << ": " << p.at(x, y);
  // Up the left edge the colour leaves the haze for the zenith's, step by step, never turning back.
  int before = distanceBetween(p.at(0, kHeight / 2), zenith);
  for (int y = kHeight / 2 - 10; y >= 0; y -= 10) {
    int now = distanceBetween(p.at(0, y), zenith);
    EXPECT_LT(now, before) << "row " << y << ": " << p.at(0, y);
    before = now;
  }
  EXPECT_LT(distanceBetween(p.at(0, 0), zenith), distanceBetween(p.at(0, 0), horizon)) << p.at(0, 0);
  // One height above the horizon is one colour, left or right.
  EXPECT_LE(distanceBetween(p.at(0, 20), p.at(kWidth - 1, 20)), 3) << p.at(0, 20) << p.at(kWidth - 1, 20);
  // Straight up is the zenith's colour itself.
  camera->transform().setRotation(Quat::euler({-90, 0, 0}));
  EXPECT_LE(distanceBetween(draw().at(kWidth / 2, kHeight / 2), zenith), 6) << draw().at(kWidth / 2, kHeight / 2);
}

TEST_F(PictureTest, WithoutASkyTheCameraBackgroundFillsWhatNothingCovers) {
  primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
  Picture p = draw();
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_LE(distanceBetween(p.at(x, y), sky()), 3) << x << "," << y << ": " << p.at(x, y);
}

TEST_F(PictureTest, FarGroundMeltsIntoTheHazeAtTheHorizon) {
  Sky& sky = dayAndNight(scene());
  sky.fogDensity = 0.05f;
  // A red wall 200 m off, half above the horizon: through that much haze it is the horizon's colour, seamlessly.
  primitive("Far", "box", {0, 1, 200}, {400, 20, 1}, {0.9f, 0.1f, 0.1f, 1});
  Picture p = draw();
  EXPECT_LE(distanceBetween(p.at(kWidth / 2, kHeight / 2 - 5), toRgb(sky.horizon)), 6) << p.at(kWidth / 2, 85);
}

TEST_F(PictureTest, APlacesSunLightsFacesInItsHueAndShowsItsDiscWhereItStands) {
  // A white box whose face looks at the camera, under a low orange sun behind the camera, then the camera turned
  // round to look into that sun.
  Sky& sky = dayAndNight(scene());
  sky.sun = {0.9f, 0.45f, 0.15f, 1};
  sky.ambient = {0.1f, 0.1f, 0.1f, 1};
  primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 1});
  auto [x, y] = pixelOf({0, 1, -0.75f});
  Rgb face = draw().at(x, y);
  EXPECT_GT(face.r, face.g + 40) << face;
  EXPECT_GT(face.g, face.b + 30) << face;
  // Toward the sun: its disc, far brighter than the sky around it, in the sun's warm hue.
  camera->transform().setRotation(Quat::lookRotation(normalized(sky.toSun)));
  Picture p = draw();
  Rgb disc = p.at(kWidth / 2, kHeight / 2);
  EXPECT_GT(disc.brightness(), p.at(0, kHeight / 2).brightness() + 120) << disc << p.at(0, kHeight / 2);
  EXPECT_GT(disc.r, disc.b + 40) << disc;
}

TEST_F(PictureTest, ABoxShowsItsColourLitAtItsProjectedCentre) {
  primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
  Picture p = draw();
  auto [x, y] = pixelOf({0, 1, -0.75f});
  Rgb c = p.at(x, y);
  EXPECT_TRUE(redDominant(c)) << c;
  EXPECT_LE(c.r, 255 * 0.9f + 2) << "the light does not brighten a face beyond its colour here";
}

TEST_F(PictureTest, WhatIsInFrontHidesWhatIsBehind) {
  primitive("Near", "box", {0, 1, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
  primitive("Far", "box", {0, 1, 4}, {6, 6, 1}, {0.1f, 0.8f, 0.1f, 1});
  Picture p = draw();
  auto [cx, cy] = pixelOf({0, 1, -0.5f});
  EXPECT_TRUE(redDominant(p.at(cx, cy))) << p.at(cx, cy);
  auto [fx, fy] = pixelOf({2, 2.5f, 3.5f});
  Rgb far = p.at(fx, fy);
  EXPECT_TRUE(far.g > 2 * far.r && far.g > 2 * far.b) << far;
}

TEST_F(PictureTest, EachShapeHasItsOwnOutline) {
  // At a point inside a box's silhouette but outside an inscribed round shape's, only the box covers the sky.
  struct Case {
    const char* shape;
    Vec3 size;
    Vec3 probe;  // offset from the shape's centre, in the plane through it facing the camera
    bool covered;
  };
  const Case cases[] = {
      {"box", {1.5f, 1.5f, 1.5f}, {0.62f, 0.62f, 0}, true},
      {"sphere", {1.5f, 1.5f, 1.5f}, {0.62f, 0.62f, 0}, false},
      {"sphere", {1.5f, 1.5f, 1.5f}, {0.45f, 0.45f, 0}, true},
      {"cylinder", {1.5f, 1.5f, 1.5f}, {0.62f, 0.65f, 0}, true},  // its flat top reaches the box's corner
      {"capsule", {1.0f, 3.0f, 1.0f}, {0.4f, 1.42f, 0}, false},   // the rounded cap leaves the corner empty
      {"capsule", {1.0f, 3.0f, 1.0f}, {0.4f, 0.6f, 0}, true},     // the straight part is as wide as the box
      {"cylinder", {1.0f, 3.0f, 1.0f}, {0.4f, 1.42f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " probe " + std::to_string(c.probe.x) + "," + std::to_string(c.probe.y));
    engine.newScene("Shapes");
    SetUp();
    Vec3 centre{0, 1, 0};
    primitive("Shape", c.shape, centre, c.size, {0.9f, 0.1f, 0.1f, 1});
    Picture p = draw();
    auto [x, y] = pixelOf(centre + c.probe);
    EXPECT_EQ(redDominant(p.at(x, y)), c.covered) << p.at(x, y);
  }
}

TEST_F(PictureTest, AnObjectsScaleGrowsItsShape) {
  GameObject& box = primitive("Box", "box", {0, 1, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
  auto [x, y] = pixelOf({0.9f, 1, -0.5f});
  EXPECT_FALSE(redDominant(draw().at(x, y)));
  box.transform().setLocalScale({2.5f, 1, 1});
  auto [x2, y2] = pixelOf({0.9f, 1, -0.5f});
  EXPECT_TRUE(redDominant(draw().at(x2, y2)));
}

TEST_F(PictureTest, AMirroredShapeIsDrawnAsWhole) {
  GameObject& box = primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
  box.transform().setLocalScale({-1, 1, 1});
  auto [x, y] = pixelOf({0, 1, -0.75f});
  EXPECT_TRUE(redDominant(draw().at(x, y)));
}

TEST_F(PictureTest, ASeeThroughShapeShowsWhatIsBehindIt) {
  primitive("Glass", "box", {0, 1, -1}, {1.5f, 1.5f, 0.1f}, {0.1f, 0.1f, 0.9f, 0.5f});
  primitive("Behind", "box", {0, 1, 1}, {1.5f, 1.5f, 0.1f}, {0.9f, 0.1f, 0.1f, 1});
  auto [x, y] = pixelOf({0, 1, -1});
  Rgb c = draw().at(x, y);
  EXPECT_GT(c.r, 40) << c;
  EXPECT_GT(c.b, 40) << c;
}

TEST_F(PictureTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  GameObject& box = primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
  auto [x, y] = pixelOf({0, 1, -0.75f});
  box.setActive(false);
  EXPECT_FALSE(redDominant(draw().at(x, y)));
  box.setActive(true);
  box.get<PrimitiveRenderer>()->setEnabled(false);
  EXPECT_FALSE(redDominant(draw().at(x, y)));
}

TEST_F(PictureTest, WithoutACameraOnlyTheMenuBackgroundAndUiShow) {
  primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
  camera->setEnabled(false);
  Picture p = draw();
  Rgb centre = p.at(kWidth / 2, kHeight / 2), corner = p.at(0, 0);
  EXPECT_EQ(centre.brightness(), corner.brightness());
  EXPECT_LT(corner.brightness(), 60) << corner;
}

TEST_F(PictureTest, AnImageFillsItsRectangleInItsColour) {
  // Anchored to the bottom-right corner, 40 reference pixels in, 200×120: on a 320×180 picture (a quarter of the
  // reference) it covers x 260..310 and y 140..170.
  auto& image = element("Image", {1, 0}, {-40, 40}, {200, 120}).add<Image>();
  image.color = {0.1f, 0.2f, 0.9f, 1};
  Picture p = draw();
  Rgb want = toRgb(image.color);
  for (auto [x, y] : {std::pair{261, 141}, {285, 155}, {308, 168}}) {
    EXPECT_NEAR(p.at(x, y).b, want.b, 1) << x << "," << y;
    EXPECT_NEAR(p.at(x, y).r, want.r, 1) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{257, 155}, {313, 155}, {285, 137}, {285, 173}}) EXPECT_NEAR(p.at(x, y).b, sky().b, 2);
}

TEST_F(PictureTest, TheUiScalesWithThePicture) {
  auto& image = element("Image", {1, 0}, {-40, 40}, {200, 120}).add<Image>();
  image.color = {0.1f, 0.2f, 0.9f, 1};
  Picture p = draw(640, 360);
  EXPECT_NEAR(p.at(522, 282).b, toRgb(image.color).b, 1);  // x 520..620, y 280..340 at twice the size
  EXPECT_NEAR(p.at(516, 310).b, sky().b, 2);
}

TEST_F(PictureTest, ALabelDrawsItsTextInsideItsRectangle) {
  // Top centre, 600×100 reference pixels: x 85..235 and y 5..30 on the picture.
  auto& label = element("Label", {0.5f, 1}, {0, -20}, {600, 100}).add<Text>();
  label.text = "SCORE 1250";
  label.fontSize = 64;
  label.color = Color::white();
  Picture p = draw();
  int inside = p.countDifferent(85, 5, 235, 30, sky());
  EXPECT_GT(inside, 60) << "the glyphs cover part of the label";
  EXPECT_LT(inside, 150 * 25 / 2) << "but not all of it";
  EXPECT_EQ(p.countDifferent(0, 31, kWidth, 60, sky()), 0) << "nothing below the label";
  EXPECT_EQ(p.countDifferent(0, 0, 84, 31, sky()), 0) << "nothing left of it";
}

// A label drawn small comes from the atlas's reduced levels; nothing of a neighbouring glyph may show beside its
// own. The "OK" buttons once showed a thin bar after the "K", at mid height, where these letters end open.
class LabelEdges : public PictureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LabelEdges, NothingShowsBesideTheLastGlyphsOpenSide) {
  constexpr int kW = 1280, kH = 720;  // the reference size: one UI pixel to one picture pixel
  constexpr float kSize = 30;         // the buttons' labels
  auto& label = element("Label", {0.5f, 0.5f}, {0, 0}, {200, 64}).add<Text>();
  label.text = GetParam();
  label.fontSize = kSize;
  label.color = Color::white();
  Picture p = draw(kW, kH);
  render::FontAtlas font;
  std::string error;
  ASSERT_TRUE(font.load(render::kDefaultFontPath, &error)) << error;
  std::vector<render::GlyphQuad> quads = font.layout(GetParam(), kSize, {kW / 2.0f - 100, kH / 2.0f - 32, 200, 64});
  ASSERT_FALSE(quads.empty());
  const render::GlyphQuad& last = quads.back();
  int x0 = static_cast<int>(last.x0), x1 = static_cast<int>(last.x1);
  int y0 = static_cast<int>(last.y0), y1 = static_cast<int>(last.y1), third = (y1 - y0) / 3;
  EXPECT_GT(p.countDifferent(x0, y0, x1, y1, sky()), 10) << "the glyph itself shows";
  EXPECT_EQ(p.countDifferent(x1, y0 + third, x1 + 8, y1 - third, sky(), 6), 0) << "a stray edge beside it";
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelEdges, ::testing::Values("OK", "K", "BUY", "T"));

TEST_F(PictureTest, ALongerTextCoversMoreOfItsLabel) {
  auto& label = element("Label", {0.5f, 0.5f}, {0, 0}, {1200, 100}).add<Text>();
  label.fontSize = 64;
  label.text = "Hi";
  int shortText = draw().countDifferent(0, 60, kWidth, 120, sky());
  label.text = "Health: 100   Time Left: 300";
  int longText = draw().countDifferent(0, 60, kWidth, 120, sky());
  EXPECT_GT(shortText, 10);
  EXPECT_GT(longText, 4 * shortText);
}

TEST_F(PictureTest, AButtonThatCannotBePressedLooksDimmer) {
  for (auto [name, x, interactable] : {std::tuple{"On", -300.0f, true}, {"Off", 300.0f, false}}) {
    GameObject& b = element(name, {0.5f, 0.5f}, {x, 0}, {300, 150});
    b.add<Image>().color = {0.9f, 0.6f, 0.1f, 1};
    b.add<Button>().interactable = interactable;
  }
  Picture p = draw();
  Rgb on = p.at(160 - 75, 90), off = p.at(160 + 75, 90);
  EXPECT_NEAR(on.r, 230, 2);
  EXPECT_LT(off.r, on.r * 3 / 4) << on << " " << off;
  EXPECT_LT(std::abs(off.r - off.b), std::abs(on.r - on.b) / 2) << "greyed out";
}

TEST_F(PictureTest, ALineRendererDrawsARibbonInItsColoursAndWidth) {
  GameObject& o = scene().create("Line");
  auto& line = o.add<LineRenderer>();
  line.positionCount = 2;
  line.setPosition(0, {-3, 2.5f, 0});
  line.setPosition(1, {3, 2.5f, 0});
  line.setWidth(0.2f);
  line.startColor = {1, 0, 0, 1};
  line.endColor = {0, 1, 0, 1};
  Picture p = draw();
  auto [lx, ly] = pixelOf({-2.5f, 2.5f, 0});
  auto [rx, ry] = pixelOf({2.5f, 2.5f, 0});
  Rgb left = p.at(lx, ly), right = p.at(rx, ry);
  EXPECT_GT(left.r - sky().r, 80) << left;
  EXPECT_GT(right.g - sky().g, 60) << right;
  EXPECT_GT(left.r - left.g, right.r - right.g) << "red at the start, green at the end";
  auto [ax, ay] = pixelOf({0, 2.5f + 0.4f, 0});
  EXPECT_EQ(p.countDifferent(ax, ay - 2, ax + 1, ay + 1, sky(), 6), 0) << "the ribbon is only 0.2 wide";
}

TEST_F(PictureTest, ABeamIsCutOffPastItsGrownLength) {
  GameObject& o = scene().create("Beam");
  auto& line = o.add<LineRenderer>();
  line.shader = "beam";
  line.positionCount = 2;
  line.setPosition(0, {-3, 1, 0});
  line.setPosition(1, {3, 1, 0});
  line.setWidth(0.4f);
  line.setColor({0.3f, 0.8f, 1.0f, 1});
  line.material().setFloat("_BeamLength", 0.5f);
  line.material().setFloat("_AddTex", -12.35f);
  Picture p = draw();
  auto [x0, y0] = pixelOf({-2.8f, 1, 0});
  auto [x1, y1] = pixelOf({-0.2f, 1, 0});
  auto [x2, y2] = pixelOf({0.5f, 1, 0});
  auto [x3, y3] = pixelOf({2.8f, 1, 0});
  EXPECT_GT(p.countDifferent(x0, y0 - 1, x1, y1 + 2, sky()), (x1 - x0) * 2) << "the grown half shows";
  EXPECT_EQ(p.countDifferent(x2, y2 - 3, x3, y3 + 4, sky(), 4), 0) << "the rest does not";
}

TEST_F(PictureTest, ALightGlowsAndLightsWhatIsNearIt) {
  primitive("Wall", "box", {0, 1, 1}, {8, 6, 0.2f}, {0.5f, 0.5f, 0.5f, 1});
  GameObject& lamp = scene().create("Lamp");
  lamp.transform().setPosition({1.5f, 1, 0.3f});
  auto& light = lamp.add<Light>();
  light.color = {1, 0.2f, 0.1f, 1};
  light.range = 4;
  light.intensity = 1.5f;
  auto [x, y] = pixelOf({1.5f, 1, 0.3f});
  auto [wx, wy] = pixelOf({1.5f, 0.2f, 0.9f});
  Picture lit = draw();
  light.setEnabled(false);
  Picture unlit = draw();
  EXPECT_GT(lit.at(x, y).r, unlit.at(x, y).r + 40) << "the glow";
  EXPECT_GT(lit.at(wx, wy).r, unlit.at(wx, wy).r + 20) << "the wall below the lamp turns red";
  EXPECT_NEAR(lit.at(2, 2).r, unlit.at(2, 2).r, 2) << "far away nothing changes";
}

TEST_F(PictureTest, ALightLightsTheEndOfAWallWhoseMiddleIsOutOfItsReach) {
  // The wall's centre lies 14 units from the lamp, out of its reach of 2; its near end does not.
  struct Case {
    const char* stretched;
    Vec3 size, scale;
  };
  for (Case c : {Case{"by its size", {30, 6, 0.2f}, {1, 1, 1}}, Case{"by its scale", {1, 6, 0.2f}, {30, 1, 1}}}) {
    SCOPED_TRACE(c.stretched);
    engine.newScene("Wall");
    SetUp();
    GameObject& wall = primitive("Wall", "box", {-12, 1, 1}, c.size, {0.5f, 0.5f, 0.5f, 1});
    wall.transform().setLocalScale(c.scale);
    GameObject& lamp = scene().create("Lamp");
    lamp.transform().setPosition({2, 1, 0.5f});
    auto& light = lamp.add<Light>();
    light.color = {0.1f, 1, 0.1f, 1};
    light.range = 2;
    auto [wx, wy] = pixelOf({2, 0.6f, 0.9f});
    Picture lit = draw();
    light.setEnabled(false);
    Picture unlit = draw();
    EXPECT_GT(lit.at(wx, wy).g, unlit.at(wx, wy).g + 20) << "the wall under the lamp turns green";
  }
}

TEST_F(PictureTest, SeeThroughShapesCoverWhatLiesFartherInTheOrderTheyStand) {
  // Whichever was made first, the nearer red pane is laid over the farther green one: red shows more.
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
    engine.newScene("Panes");
    SetUp();
    auto nearPane = [&] { primitive("Near", "box", {0, 1, -1}, {1.5f, 1.5f, 0.1f}, {0.9f, 0.1f, 0.1f, 0.5f}); };
    auto farPane = [&] { primitive("Far", "sphere", {0, 1, 0.5f}, {2, 2, 0.1f}, {0.1f, 0.9f, 0.1f, 0.5f}); };
    if (nearFirst) nearPane(), farPane();
    else farPane(), nearPane();
    auto [x, y] = pixelOf({0, 1, -1});
    Rgb c = draw().at(x, y);
    EXPECT_GT(c.r, c.g + 15) << c;
  }
}

TEST_F(PictureTest, AnEffectThatCoversOthersCoversWhatCameBeforeItOnly) {
  // A glowing red streak and a blue sprite that hides what lies behind it, at the same spot: the sprite hides the
  // streak made before it, while a streak made after it adds its red over the sprite.
  for (bool streakFirst : {true, false}) {
    SCOPED_TRACE(streakFirst ? "streak first" : "sprite first");
    engine.newScene("Effects");
    SetUp();
    auto streak = [&] {
      auto& line = scene().create("Streak").add<LineRenderer>();
      line.positionCount = 2;
      line.setPosition(0, {-2, 1, 0});
      line.setPosition(1, {2, 1, 0});
      line.setWidth(0.5f);
      line.setColor({1, 0, 0, 1});
    };
    auto sprite = [&] {
      GameObject& o = scene().create("Sprite");
      o.transform().setPosition({0, 1, -0.5f});
      auto& s = o.add<SpriteRenderer>();
      s.shader = "alpha";
      s.color = {0, 0, 1, 1};
    };
    if (streakFirst) streak(), sprite();
    else sprite(), streak();
    auto [x, y] = pixelOf({0, 1, -0.5f});
    Rgb c = draw().at(x, y);
    EXPECT_GT(c.b, 180) << c;
    if (streakFirst) EXPECT_LT(c.r, 40) << c;
    else EXPECT_GT(c.r, 180) << c;
  }
}

TEST_F(PictureTest, FarAwayTheFogTakesTheShareOfItsDistance) {
  // A wall far ahead, so wide that its corners lie ten times farther than its middle: the middle shows the fog of
  // its own distance, whatever the corners' is. Its face looks at the camera, lit by the ambient, the fill from the
  // viewer's side (all of it, head on) and the sun.
  primitive("Wall", "box", {0, 1, 150}, {2000, 2000, 1}, {0.5f, 0.5f, 0.5f, 1});
  Rgb c = draw().at(kWidth / 2, kHeight / 2);
  render::Lighting light;
  float sun = std::max(dot(Vec3{0, 0, -1}, light.toSun), 0.0f);
  float fog = 1 - std::exp(-light.fogDensity * (149.5f + 5));
  auto expect = [&](float ambient, float fill, float sunColour, float sky) {
    float lit = 0.5f * (ambient + fill + sunColour * sun);
    return static_cast<int>(std::lround((lit * (1 - fog) + sky * fog) * 255));
  };
  EXPECT_NEAR(c.r, expect(light.ambient.r, light.fill.r, light.sun.r, camera->backgroundColor.r), 3) << c;
  EXPECT_NEAR(c.g, expect(light.ambient.g, light.fill.g, light.sun.g, camera->backgroundColor.g), 3) << c;
  EXPECT_NEAR(c.b, expect(light.ambient.b, light.fill.b, light.sun.b, camera->backgroundColor.b), 3) << c;
}

TEST_F(PictureTest, AParticleEmitterShowsItsParticlesAtOnce) {
  GameObject& o = scene().create("Sparks");
  o.transform().setPosition({-1.5f, 0, 0});
  auto& sparks = o.add<ParticleSystem>();
  sparks.emissionRate = 60;
  sparks.startColor = {1, 0.9f, 0.3f, 1};
  sparks.startSize = 0.3f;
  sparks.startLifetime = 0.8f;
  auto [x, y] = pixelOf({-1.5f, 0, 0});
  Picture p = draw();
  EXPECT_GT(p.countDifferent(x - 50, y - 50, x + 50, std::min(y + 50, kHeight), sky(), 20), 40);
  sparks.emissionRate = 0;
  o.setActive(false);
  EXPECT_EQ(draw().countDifferent(0, 0, kWidth, kHeight, sky(), 2), 0) << "a hidden emitter shows nothing";
}

TEST_F(PictureTest, ARunTimeMeshIsDrawnInItsMaterialColour) {
  GameObject& o = scene().create("Quad");
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {-1, 2, 0}, {1, 2, 0}};
  mesh->triangles = {0, 2, 1, 2, 3, 1};
  o.add<MeshFilter>().setSharedMesh(mesh);
  auto& renderer = o.add<MeshRenderer>();
  renderer.material().setColor("_Color", {0.1f, 0.8f, 0.2f, 1});
  Picture p = draw();
  auto [x, y] = pixelOf({0, 1, 0});
  Rgb c = p.at(x, y);
  EXPECT_TRUE(c.g > 2 * c.r && c.g > 2 * c.b) << c;
  auto [ox, oy] = pixelOf({1.5f, 1, 0});
  EXPECT_NEAR(p.at(ox, oy).g, sky().g, 1);
}

TEST_F(PictureTest, AScreenshotIsAnOpaquePngOfTheSamePicture) {
  primitive("Box", "box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
  element("Image", {1, 0}, {-40, 40}, {200, 120}).add<Image>().color = {0.1f, 0.2f, 0.9f, 0.5f};
  std::string file = (std::filesystem::temp_directory_path() / "beamstrike_screenshot_test.png").string();
  std::string error;
  ASSERT_TRUE(renderToPng(engine, file, kWidth, kHeight, &error)) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  Picture same = draw();
  std::vector<uint8_t> loaded(png, png + w * h * 4);
  stbi_image_free(png);
  std::remove(file.c_str());
  EXPECT_TRUE(loaded == same.rgba) << "drawing twice gives the same pixels";
  bool opaque = true;
  for (std::size_t i = 3; i < loaded.size(); i += 4) opaque = opaque && loaded[i] == 255;
  EXPECT_TRUE(opaque) << "even under a half-transparent image";
}

TEST_F(PictureTest, AnUnwritablePathOrSizeIsReportedNotDrawn) {
  std::string error;
  EXPECT_FALSE(renderToPng(engine, "/nonexistent-dir/x.png", 32, 32, &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(renderToPng(engine, "/tmp/never.png", 0, 10, &error));
  EXPECT_NE(error.find("0x10"), std::string::npos) << error;
}

}  // namespace
}  // namespace bs::test
