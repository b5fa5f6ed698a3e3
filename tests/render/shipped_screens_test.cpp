// The shipped screens as a player sees them, against checked-in pictures. The picture comes from the real
// program, headless, driven by the same commands a finger would give; Mesa's software renderer draws the same
// pixels everywhere, and a small tolerance absorbs its rounding on other processors.
//
// After a deliberate change of a screen, write the pictures anew and look at them:
//   BS_UPDATE_REFERENCES=1 build/dev/test_render --gtest_filter='ShippedScreens*'
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(BS_CONTENT_DIR) / ".." / "tests" / "render" / "reference";

// Missions start facing their first doorway; this turns the player to look along +z (into the rooms, at the
// squads), as the pictures were framed: mission 2 starts 29.3578 degrees to the left of it.
#define kMissionTwoAlongZ "look 29.3578 0\nstep 1\nlook 0 0\n"

#define kBeamGunMission \
  "setkey gunnumber 4\nsetkey btn 4\nsetkey gun4 4\nsetkey Levelnumber 1\nload GamePlay\nrun 1\n" kMissionTwoAlongZ

#define kMaterialsScreen "materials_and_shadows"
// Mission 18, in the warehouse's corridor before its vault, looking 53.6 degrees right of +z (it starts 4.0856 right
// of it).
#define kMaterialsCommands \
  "setkey Levelnumber 10\nload GamePlay2\nrun 6\nlook 49.5 0\nstep 1\nlook 0 0\nteleport -50.5 -9 68.9\nrun 1\n"

struct Screen {
  const char* name;
  const char* commands;  // driver commands that lead to the screen
};

const Screen kScreens[] = {
    {"main_menu", "run 3.5\n"},
    {"garage", "run 3.5\ntap 0.47 0.375\nrun 4.5\n"},
    {"level_selection", "run 3.5\ntap 0.47 0.375\nrun 4.5\ntap 0.5 0.806\nrun 4.5\ntap 0.5 0.625\nrun 0.5\n"},
    // Missions 1 to 4 and 8 won (their goals unlocked the next ones), 5 and 9 open, the rest locked; mission 1 keeps
    // all three stars, 2 the time and health stars, 3 the accuracy star, 8 the time star, 4 none.
    {"level_progress", "setkey rateus 1\nsetkey lev2 2\nsetkey lev3 3\nsetkey lev4 4\nsetkey lev5 5\n"
                       "setkey lev9 9\nsetkey stars1 7\nsetkey stars2 3\nsetkey stars3 4\nsetkey stars8 1\n"
                       "load LevelSelection\nrun 0.5\n"},
    // Mission 1's intro, with the hint that a tap skips it.
    {"mission_intro", "setkey Levelnumber 0\nload GamePlay\nrun 1\n"},
    {"mission_start", "setkey Levelnumber 1\nload GamePlay\nrun 1\n"},
    // Mission 2 won with the beam SMG: a shot into the air, then one at each soldier of the first squad, then the
    // walk into the goal; an earlier run of it had earned the accuracy star.
    {"completion", "setkey grandtotal 1000\nsetkey stars2 4\n" kBeamGunMission "press /Canvas/FireControls/Set4/Fire\nrun 0.6\n"
                   "teleport 399.6987 -279.49 347.5921\nrun 0.1\npress /Canvas/FireControls/Set4/Fire\nrun 0.6\n"
                   "teleport 401.633 -279.49 354.4263\nrun 0.1\npress /Canvas/FireControls/Set4/Fire\nrun 0.6\n"
                   "teleport 411.6055 -279.49 355.4785\nrun 0.1\npress /Canvas/FireControls/Set4/Fire\nrun 0.6\n"
                   "teleport 408.1553 -279.49 347.9638\nrun 0.1\npress /Canvas/FireControls/Set4/Fire\nrun 0.6\n"
                   "teleport 378.086 -279.49 340.1887\nrun 0.5\n"},
    // The pause screen's options panel, opened from its OPTIONS button in mission 2, one of each kind of row changed.
    {"options", "setkey Levelnumber 1\nload GamePlay\nrun 1\ncall Pause.pause\npress /PauseMenu/PauseScreen/Options\n"
                "press /PauseMenu/Options/Panel/LookSpeed/Raise\npress /PauseMenu/Options/Panel/InvertLook/Switch\n"
                "press /PauseMenu/Options/Panel/MusicVolume/Lower\n"},
    // The second mission with the beam SMG: walked through the first zone, then stood in the open before its four
    // soldiers as they fire, then the gun's own shot, then its ultra beam four seconds after the press.
    {"soldiers_firing", kBeamGunMission "teleport 410.586 -279.49 347.6887\nrun 0.2\n"
                        "teleport 410.586 -279.49 348.5887\nrun 2.85\n"},
    {"beam_shot", kBeamGunMission "teleport 410.586 -279.49 347.6887\nrun 0.2\nteleport 410.586 -279.49 348.5887\n"
                  "run 2.85\npress /Canvas/FireControls/Set4/Fire\nstep 4\n"},
    {"ultra_beam", kBeamGunMission "press /Canvas/FireControls/Set4/Ultra\nrun 4\n"},
    // Mission 2, six metres before a soldier of its first squad: one pistol shot strikes the soldier at the crosshair, and
    // the frames after it show the hit marker and the crosshair opened by the shot.
    {"hit_marker", "setkey Levelnumber 1\nload GamePlay\nrun 0.5\n" kMissionTwoAlongZ "teleport 408.1553 -279.49 347.9638\nrun 0.1\n"
                   "press /Canvas/FireControls/Set0/Fire\nstep 3\n"},
    // The three ways a run ends, each said on the game-over screen: the countdown below 0; the second death of
    // the installation (no continue), in the middle of the first squad's zone; the continue declined.
    {"game_over_time_up", "setkey Levelnumber 1\nload GamePlay\nrun 0.5\n"
                          "set /Missions/Mission2/Countdown timescript.timeLeft 0.2\nrun 1\n"},
    {"game_over_killed", "setkey Levelnumber 1\nsetkey cont 1\nload GamePlay\nrun 0.5\n"
                         "set /Player PlayerHealth.Playerhealth 2\nteleport 410.586 -278.51 347.6887\nrun 4\n"},
    {"game_over_gave_up", "setkey Levelnumber 1\nload GamePlay\nrun 0.5\nset /Player PlayerHealth.Playerhealth 2\n"
                          "teleport 410.586 -278.51 347.6887\nrun 4\npress /ContinueOffer/ContinuePanel/Decline\nrun 0.5\n"},
    // Mission 18 in the warehouse, down the corridor to its coded door, in the sun: the walls' blocks, the door's
    // steel, the planks of the crates, the floor's slabs, and the corridor wall's shadow across the floor.
    {kMaterialsScreen, kMaterialsCommands},
};

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

Picture load(const fs::path& file) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
  if (data) p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
  stbi_image_free(data);
  return p;
}

// The last lines the program printed, to say why it stopped.
std::string tail(const fs::path& log) {
  std::ifstream in(log);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

// The picture the program draws after the screen's commands, in a folder of its own; from the shipped content,
// or from `content` when one is named.
Picture shoot(const Screen& screen, const fs::path& dir, const fs::path& content = {}) {
  fs::create_directories(dir);
  fs::path shot = dir / "shot.png";
  {
    std::ofstream script(dir / "script.txt");
    script << screen.commands << "screenshot " << shot.string() << "\nquit\n";
  }
  std::string cmd = std::string(BS_BINARY_DIR "/beamstrike --headless --strict --ads none --store ") +
                    (dir / "s.db").string() + (content.empty() ? "" : " --content " + content.string()) +
                    " --script " + (dir / "script.txt").string() + " >" +
                    (dir / "log.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << tail(dir / "log.txt");
  return load(shot);
}

fs::path scratch(const char* name) {
  return fs::temp_directory_path() / ("beamstrike-screens-" + std::to_string(getpid()) + name);
}

class ShippedScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(ShippedScreens, LookAsTheyDid) {
  const Screen& screen = GetParam();
  fs::path dir = scratch(screen.name);
  fs::path shot = dir / "shot.png";
  Picture got = shoot(screen, dir);
  fs::path reference = kReferences / (std::string(screen.name) + ".png");
  if (std::getenv("BS_UPDATE_REFERENCES")) fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);

  Picture want = load(reference);
  ASSERT_FALSE(want.rgb.empty()) << "no reference picture " << reference;
  ASSERT_EQ(got.w, want.w);
  ASSERT_EQ(got.h, want.h);
  std::size_t off = 0;
  for (std::size_t i = 0; i < got.rgb.size(); i += 3) {
    int d = std::max({std::abs(got.rgb[i] - want.rgb[i]), std::abs(got.rgb[i + 1] - want.rgb[i + 1]),
                      std::abs(got.rgb[i + 2] - want.rgb[i + 2])});
    if (d > 12) ++off;
  }
  double share = static_cast<double>(off) / (got.rgb.size() / 3);
  EXPECT_LT(share, 0.002) << off << " pixels differ from " << reference << "; the new picture is " << shot;
  if (share < 0.002) fs::remove_all(dir);
}

int luminance(const Picture& p, int x, int y) {
  const unsigned char* c = &p.rgb[(static_cast<std::size_t>(y) * p.w + x) * 3];
  return (2 * c[0] + 5 * c[1] + c[2]) / 8;
}

// How far a white label stands out of what lies behind it, in a box of the 1280x720 screen: its brightest
// pixels (the letters) against the middle of the box (the background).
int labelContrast(const Picture& p, int x0, int y0, int x1, int y1) {
  std::vector<int> l;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) l.push_back(luminance(p, x, y));
  std::sort(l.begin(), l.end());
  return l[l.size() * 99 / 100] - l[l.size() / 2];
}

// What a patch of the picture shows: its mean luminance, how far its pixels stray from that (a pattern's lines
// and joints), its mean step between neighbours across and down (which way the pattern's lines run), its colour.
struct Patch {
  double mean = 0, spread = 0, across = 0, down = 0;
  double r = 0, g = 0, b = 0;
};

Patch patchOf(const Picture& p, int x0, int y0, int x1, int y1) {
  Patch out;
  double n = static_cast<double>((x1 - x0) * (y1 - y0)), squares = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = &p.rgb[(static_cast<std::size_t>(y) * p.w + x) * 3];
      int l = luminance(p, x, y);
      out.mean += l / n;
      squares += static_cast<double>(l) * l / n;
      out.r += c[0] / n, out.g += c[1] / n, out.b += c[2] / n;
      if (x + 1 < x1) out.across += std::abs(luminance(p, x + 1, y) - l) / n;
      if (y + 1 < y1) out.down += std::abs(luminance(p, x, y + 1) - l) / n;
    }
  out.spread = std::sqrt(std::max(squares - out.mean * out.mean, 0.0));
  return out;
}

std::ostream& operator<<(std::ostream& os, const Patch& p) {
  return os << "mean " << p.mean << ", spread " << p.spread << ", steps across " << p.across << " and down " << p.down
            << ", colour " << p.r << " " << p.g << " " << p.b;
}

// The materials' picture shows each material's pattern and the sun's shadow: taken away, the materials leave
// flat paint (no spread within a face), the shadows leave the shaded floor as bright as the rest of it.
TEST(MaterialsAndShadows, EachMaterialShowsItsOwnPatternAndTheShadedFloorIsDarkerThanTheLitFloor) {
  fs::path dir = scratch("materials");
  Picture p = shoot({kMaterialsScreen, kMaterialsCommands}, dir);
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  // Patches of the 1280×720 picture, clear of the HUD and the gun.
  Patch wall = patchOf(p, 810, 210, 1000, 290), crate = patchOf(p, 715, 440, 815, 520);
  Patch door = patchOf(p, 642, 310, 700, 440), floor = patchOf(p, 0, 600, 240, 700);
  Patch shaded = patchOf(p, 400, 650, 640, 720);
  SCOPED_TRACE(::testing::Message() << "wall " << wall << "\ncrate " << crate << "\ndoor " << door << "\nfloor " << floor
                                    << "\nshaded floor " << shaded);
  EXPECT_LT(shaded.mean, 0.8 * floor.mean) << "the wall's shadow across the floor";
  // The same slabs in shade, lit by the sky alone: a little bluer than in the sun, no other colour.
  EXPECT_NEAR(shaded.b / shaded.r, floor.b / floor.r, 0.2) << "the same slabs, in shade";
  for (const Patch* material : {&wall, &crate, &door, &floor}) EXPECT_GT(material->spread, 4.0);
  // The planks run one way; the blocks' joints run both ways.
  EXPECT_GT(crate.down / crate.across, 1.5 * (wall.down / wall.across));
  EXPECT_GT(crate.r, crate.b + 20) << "wood";
  EXPECT_GT(door.b, door.r + 15) << "steel";
  fs::remove_all(dir);
}

// The main menu over its place: behind the buttons the picture is a view (patterned walls and floor, not one flat
// colour), and every word on the menu stands out of it wherever the view has drifted to.
TEST(MainMenu, ShowsAPlaceBehindWordsThatStayReadable) {
  for (const char* when : {"run 3.5\n", "run 40\n", "run 80\n"}) {
    SCOPED_TRACE(when);
    fs::path dir = scratch("menu-place");
    Picture p = shoot({"menu_place", when}, dir);
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);
    Patch below = patchOf(p, 300, 540, 780, 710), left = patchOf(p, 10, 180, 120, 700);
    SCOPED_TRACE(::testing::Message() << "below the buttons " << below << "\nleft of them " << left);
    EXPECT_GT(below.spread + left.spread, 3.0) << "a view, not a flat backdrop (which has none)";
    EXPECT_GE(labelContrast(p, 440, 200, 760, 280), 60) << "PLAY";
    EXPECT_GE(labelContrast(p, 325, 335, 475, 385), 60) << "SOUND";
    EXPECT_GE(labelContrast(p, 325, 435, 475, 485), 60) << "MUSIC";
    EXPECT_GE(labelContrast(p, 495, 335, 625, 385), 60) << "ON";
    EXPECT_GE(labelContrast(p, 835, 590, 1045, 660), 60) << "EXIT";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  }
}

// A template that nothing in the game spawns changes no picture: particles take their random numbers from what
// the content names them, not from how many objects the program built before them.
TEST(ShippedScreens, AnUnrelatedTemplateMovesNoPixelOfTheUltraBeam) {
  fs::path dir = scratch("unrelated-template"), content = dir / "content";
  fs::create_directories(dir);
  fs::copy(BS_CONTENT_DIR, content, fs::copy_options::recursive);
  {
    std::ofstream spare(content / "templates" / "a_spare_spark.json");
    spare << R"({"components": [{"type": "ParticleSystem", "fields": {"emissionRate": 40}}],
                 "children": [{"name": "Glint", "components": [{"type": "ParticleSystem"}]}]})";
  }
  const Screen ultra{"ultra_beam", kBeamGunMission "press /Canvas/FireControls/Set4/Ultra\nrun 4\n"};
  Picture shipped = shoot(ultra, dir / "shipped"), added = shoot(ultra, dir / "added", content);
  ASSERT_FALSE(shipped.rgb.empty());
  ASSERT_EQ(shipped.rgb.size(), added.rgb.size());
  std::size_t moved = 0;
  for (std::size_t i = 0; i < shipped.rgb.size(); ++i) moved += shipped.rgb[i] != added.rgb[i];
  EXPECT_EQ(moved, 0u) << "values of the picture moved by adding a template; see " << dir;
  if (moved == 0) fs::remove_all(dir);
}

struct Moment {
  const char* name;
  const char* commands;
};

class EffectsInView : public ::testing::TestWithParam<Moment> {};

// An effect at its brightest still leaves the view and the HUD to the player: at most a quarter of the screen
// near white, and the counters' labels standing out of what lies behind them.
TEST_P(EffectsInView, NeverWashOutTheViewOrTheHud) {
  fs::path dir = scratch(GetParam().name);
  Picture p = shoot({GetParam().name, GetParam().commands}, dir);
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  std::size_t white = 0;
  for (std::size_t i = 0; i < p.rgb.size(); i += 3)
    if (std::min({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]}) > 230) ++white;
  EXPECT_LE(static_cast<double>(white) / (p.rgb.size() / 3), 0.25);
  EXPECT_GE(labelContrast(p, 24, 24, 344, 72), 60) << "Time Left";
  EXPECT_GE(labelContrast(p, 24, 80, 344, 120), 60) << "Health";
  fs::remove_all(dir);
}

const Moment kMoments[] = {
    {"ultra_beam_start", kBeamGunMission "press /Canvas/FireControls/Set4/Ultra\nrun 2\n"},
    {"ultra_beam_middle", kBeamGunMission "press /Canvas/FireControls/Set4/Ultra\nrun 7\n"},
    {"ultra_beam_turning", kBeamGunMission "press /Canvas/FireControls/Set4/Ultra\nrun 3\nlook 0 -300\nrun 1\n"},
};

// Where each mission is played: its gameplay scene and its "Levelnumber" there, read from the scenes' mission
// arrays (the Setup object's Ingamelevel lists), in mission order.
struct MissionAt {
  int number = 0;
  std::string scene;
  int index = 0;
};

std::vector<MissionAt> missionsAt() {
  std::vector<MissionAt> out;
  for (const char* scene : {"GamePlay", "GamePlay2"}) {
    std::ifstream in(fs::path(BS_CONTENT_DIR) / "scenes" / (std::string(scene) + ".json"));
    nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& object : doc["objects"])
      if (object.value("name", "") == "Setup")
        for (const auto& c : object["components"])
          if (c["type"].get<std::string>().rfind("Ingamelevel", 0) == 0)
            for (const auto& [field, groups] : c["fields"].items())
              for (std::size_t i = 0; i < groups.size(); ++i) {
                std::string group = groups[i].get<std::string>();
                out.push_back({std::stoi(group.substr(group.rfind("Mission") + 7)), scene, static_cast<int>(i)});
              }
  }
  std::sort(out.begin(), out.end(), [](const MissionAt& a, const MissionAt& b) { return a.number < b.number; });
  return out;
}

double meanBrightness(const Picture& p) {
  double sum = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) sum += luminance(p, x, y);
  return sum / (255.0 * p.w * p.h);
}

// Every mission's first view (a second after it loads, the HUD over it) shows the player where they are: at dusk as
// in daylight, a mean brightness of at least 0.2 of white.
TEST(FirstViews, NoMissionOpensTooDarkToSee) {
  fs::path dir = scratch("first-views");
  fs::create_directories(dir);
  std::vector<MissionAt> missions = missionsAt();
  ASSERT_EQ(missions.size(), 30u);
  std::string commands;
  for (const MissionAt& m : missions)
    commands += "setkey Levelnumber " + std::to_string(m.index) + "\nload " + m.scene + "\nrun 1\nscreenshot " +
                (dir / ("mission" + std::to_string(m.number) + ".png")).string() + "\n";
  shoot({"first_views", commands.c_str()}, dir);
  bool allBright = true;
  for (const MissionAt& m : missions) {
    Picture p = load(dir / ("mission" + std::to_string(m.number) + ".png"));
    ASSERT_FALSE(p.rgb.empty()) << "mission " << m.number;
    double mean = meanBrightness(p);
    std::printf("mission %d: mean brightness %.3f\n", m.number, mean);
    EXPECT_GE(mean, 0.2) << "mission " << m.number << "'s first view, " << dir;
    allBright = allBright && mean >= 0.2;
  }
  if (allBright) fs::remove_all(dir);
}

// Mission 2 just through its first doorway, its first squad woken six to thirteen metres off, turned so that the
// squad's shots come from one side; the screenshot follows the second volley's hits.
struct Wound {
  const char* name;
  const char* turn;  // the look that puts the squad on that side
  double bearing;    // where the arc must stand round the crosshair: degrees clockwise from straight up
};

class DamageArc : public ::testing::TestWithParam<Wound> {};

// A hit shows a short arc round the crosshair on the side it came from, and never a red pixel over the corners'
// numbers (once a band along the screen's edge took in the whole top row of labels for every shot from ahead).
TEST_P(DamageArc, StandsRoundTheCrosshairOnTheSideTheShotCameFromAndClearOfTheLabels) {
  const Wound& wound = GetParam();
  std::string commands = std::string("setkey Levelnumber 1\nload GamePlay\nrun 1\n") + kMissionTwoAlongZ +
                         "teleport 410.586 -279.49 347.6887\nrun 0.2\nteleport 410.586 -279.49 348.5887\n"
                         "look -36 0\nstep 1\nlook 0 0\n" + wound.turn +
                         "step 1\nlook 0 0\nrun 3.3\n";
  fs::path dir = scratch(wound.name);
  Picture p = shoot({wound.name, commands.c_str()}, dir);
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  auto px = [&](int x, int y) { return &p.rgb[(static_cast<std::size_t>(y) * p.w + x) * 3]; };
  // The arc's own red, in a ring round the middle of the view.
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 360 - 100; y < 360 + 100; ++y)
    for (int x = 640 - 100; x < 640 + 100; ++x) {
      const unsigned char* c = px(x, y);
      double d = std::hypot(x + 0.5 - 640, y + 0.5 - 360);
      if (d < 50 || d > 85 || c[0] < 180 || c[1] > 90 || c[2] > 90) continue;
      sx += x + 0.5 - 640, sy += y + 0.5 - 360, ++n;
    }
  EXPECT_GT(n, 60) << "no arc round the crosshair; see " << dir;
  double bearing = std::atan2(sx, -sy) * 57.2957795;
  double off = std::fabs(std::remainder(bearing - wound.bearing, 360.0));
  if (n > 0) {
    EXPECT_LT(off, 35.0) << "the arc stands at " << bearing << " degrees; see " << dir;
  }
  // The labels' rectangles: time left, health, score, kills. White words on dark plates: nothing red.
  const int labels[][4] = {{24, 24, 344, 72}, {24, 80, 344, 120}, {996, 24, 1256, 72}, {996, 80, 1256, 128}};
  int red = 0;
  for (const auto& r : labels)
    for (int y = r[1]; y < r[3]; ++y)
      for (int x = r[0]; x < r[2]; ++x) {
        const unsigned char* c = px(x, y);
        if (c[0] > c[1] + 40 && c[0] > c[2] + 40) ++red;
      }
  EXPECT_EQ(red, 0) << "red over the labels; see " << dir;
  if (!HasFailure()) fs::remove_all(dir);
}

// The look turns right by its degrees, from facing the squad (36 degrees left of +z).
const Wound kWounds[] = {
    {"wound_front", "", 0},
    {"wound_left", "look 90 0\n", -90},
    {"wound_behind", "look 180 0\n", 180},
    {"wound_right", "look -90 0\n", 90},
};

INSTANTIATE_TEST_SUITE_P(Sides, DamageArc, ::testing::ValuesIn(kWounds),
                         [](const ::testing::TestParamInfo<Wound>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Moments, EffectsInView, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, ShippedScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace
