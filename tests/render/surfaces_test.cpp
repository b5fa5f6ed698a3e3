// The world's materials and the sun's shadows, checked where a player would look: a patterned face shows its
// pattern and a plain one none, a net shows what is behind it through its holes, and a shape darkens the ground
// on its far side from the sun only while shadows are on.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/render/gl_renderer.h"
#include "app/render/screenshot.h"
#include "app/render/surfaces.h"
#include "picture.h"

namespace bs::test {
namespace {

// The darkest and brightest pixel along a row of the picture, from x0 to x1.
std::pair<int, int> rangeAlong(const Picture& p, int y, int x0, int x1) {
  int lo = 1000, hi = 0;
  for (int x = x0; x < x1; ++x) {
    lo = std::min(lo, p.at(x, y).brightness());
    hi = std::max(hi, p.at(x, y).brightness());
  }
  return {lo, hi};
}

class Surfaces : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    setShadows(true);
  }
  void TearDown() override { setShadows(true); }
  static void setShadows(bool on) {
    std::string error;
    render::GlRenderer* renderer = offscreenRenderer(&error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->setQuality({on});
  }
  // A wall 8 m wide facing the camera, 10 m from it, made of `surface`.
  void wall(const std::string& surface) {
    GameObject& w = primitive("Wall", "box", {0, 1, 5.25f}, {8, 4, 0.5f}, {0.6f, 0.6f, 0.6f, 1});
    w.get<PrimitiveRenderer>()->surface = surface;
  }
};

// Every surface of the table with a pattern shows it across a face (those with holes are the next test's);
// plain paint, and a name the table does not hold, show none.
TEST_F(Surfaces, EachMaterialShowsItsPatternAndPlainPaintNone) {
  std::vector<std::pair<std::string, bool>> cases{{"", false}, {"no such surface", false}};
  for (std::size_t i = 1; i < render::kSurfaceCount; ++i)
    if (*render::kSurfaceRows[i].pattern && !render::kSurfaceRows[i].hasHoles)
      cases.emplace_back(render::kSurfaceRows[i].name, true);
  ASSERT_GE(cases.size(), 7u) << "the walls, floors, crates, steel and ground all have patterns";
  for (const auto& [surface, patterned] : cases) {
    SCOPED_TRACE(surface);
    SetUp();
    wall(surface);
    Picture p = draw();
    auto [x0, y] = pixelOf({-3, 1.3f, 5});
    auto [x1, y1] = pixelOf({3, 1.3f, 5});
    auto [lo, hi] = rangeAlong(p, y, x0, x1);
    if (patterned) EXPECT_GE(hi - lo, 24) << "a row across the face is one shade";
    else EXPECT_LE(hi - lo, 3) << "plain paint shows a pattern";
  }
}

TEST_F(Surfaces, ANetShowsWhatIsBehindItThroughItsHoles) {
  GameObject& net = primitive("Net", "box", {0, 1, 0}, {4, 3, 0.1f}, {0.22f, 0.33f, 0.18f, 0.85f});
  net.get<PrimitiveRenderer>()->surface = "net";
  Picture p = draw();
  auto [x0, y0] = pixelOf({-1.5f, 2, -0.05f});
  auto [x1, y1] = pixelOf({1.5f, 0, -0.05f});
  int all = (x1 - x0) * (y1 - y0);
  int covered = p.countDifferent(x0, y0, x1, y1, sky(), 8);
  EXPECT_GT(covered, all / 5) << "the cords and scraps cover part of it";
  EXPECT_LT(covered, all * 9 / 10) << "and the sky shows through the rest";
}

// A lamp's glass gives the light: it shows its own colour on every face, where plain paint of the same colour is lit
// and shaded by the sun.
TEST_F(Surfaces, AGlowingShapeShowsItsOwnColourWhereverTheSunFalls) {
  const Color lamp{0.9f, 0.6f, 0.3f, 1};
  for (const char* surface : {"", "glow"}) {
    SCOPED_TRACE(surface);
    SetUp();
    GameObject& box = primitive("Lamp", "box", {0, 1, 4}, {2, 2, 2}, lamp);
    box.transform().setRotation(Quat::euler(0, 45, 0));
    box.get<PrimitiveRenderer>()->surface = surface;
    Picture p = draw();
    // The two faces the camera sees, a little left and right of the middle.
    auto [lx, ly] = pixelOf({-0.35f, 1, 3.0f});
    auto [rx, ry] = pixelOf({0.35f, 1, 3.0f});
    Rgb left = p.at(lx, ly), right = p.at(rx, ry);
    if (std::string(surface) == "glow") {
      for (Rgb face : {left, right}) {
        EXPECT_NEAR(face.r, 230, 8);
        EXPECT_NEAR(face.g, 153, 8);
        EXPECT_NEAR(face.b, 77, 8);
      }
    } else {
      EXPECT_GT(std::abs(left.brightness() - right.brightness()), 24) << "the sun lights both faces alike";
    }
  }
}

TEST_F(Surfaces, AShapeShadesTheGroundAwayFromTheSunOnlyWithShadowsOn) {
  // A plain pole and a bevelled one alike.
  for (const char* shape : {"box", "bevel"}) {
    SCOPED_TRACE(shape);
    SetUp();
    primitive("Floor", "box", {0, -0.5f, 5}, {20, 1, 20}, {0.6f, 0.6f, 0.6f, 1});
    primitive("Pole", shape, {-1, 1.5f, 0}, {0.3f, 3, 0.3f}, {0.5f, 0.5f, 0.5f, 1});
    // The sun stands up and behind the camera to its right (the renderer's own sun), so the pole's middle, 2 m up,
    // falls on the floor this far toward +x and +z.
    render::Lighting sun;
    Vec3 shade = Vec3{-1, 0, 0} - Vec3{sun.toSun.x, 0, sun.toSun.z} * (2.0f / sun.toSun.y);
    auto [sx, sy] = pixelOf(shade);
    auto [ox, oy] = pixelOf(shade + Vec3{2.5f, 0, 0});
    Picture with = draw();
    setShadows(false);
    Picture without = draw();
    EXPECT_LT(with.at(sx, sy).brightness(), without.at(sx, sy).brightness() * 3 / 4) << "no shadow behind the pole";
    EXPECT_NEAR(with.at(ox, oy).brightness(), without.at(ox, oy).brightness(), 6) << "the sunlit floor is shaded";
    setShadows(true);
  }
}

// A surface misspelt in content would be drawn as plain paint without a word: every name the shipped content
// gives is a row of the table.
TEST(ShippedSurfaces, EveryNameInTheContentIsASurfaceOfTheTable) {
  const std::regex named("\"surface\": *\"([^\"]*)\"");
  int seen = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BS_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto m = std::sregex_iterator(text.begin(), text.end(), named); m != std::sregex_iterator(); ++m, ++seen)
      EXPECT_NE(render::surfaceNamed((*m)[1].str()), render::kPlainSurface) << (*m)[1] << " in " << entry.path();
  }
  EXPECT_GT(seen, 0) << "no surface named in " << BS_CONTENT_DIR;
}

}  // namespace
}  // namespace bs::test
