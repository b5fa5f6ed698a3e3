// The front-end screens as they ship: every button a player can see can be touched, each mission button starts
// its own mission, and each weapon's select button picks that weapon and its fire controls. The shipped content
// names no web page; the screens are looked at with every page named (as a studio that has its pages would ship
// them), so that the links' buttons are on show too, and once as shipped, where no link shows.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <functional>
#include <map>
#include <memory>

#include "app/render/font.h"
#include "app/type_list.h"
#include "combat/enemy_shooter.h"
#include "flow_fixture.h"
#include "combat/shooting.h"
#include "flow/garage.h"
#include "flow/level.h"
#include "flow/loading_overlay.h"
#include "flow/mission_setup.h"
#include "flow/options.h"
#include "flow/pause.h"
#include "flow/progress_keys.h"
#include "flow/star_display.h"
#include "missions/mission_tally.h"
#include "flow/weapon_stats.h"
#include "platform/browser/browser.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/sky.h"
#include "platform/store/memory_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/model_view.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

constexpr Vec2 kScreen{1280, 720};

class ShippedScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    bs::log().clear();
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
    shipped = content::appSettings();
    content::setAppSettings(testPages());
  }
  void TearDown() override { content::setAppSettings({}); }
  Scene& open(const std::string& name) {
    EXPECT_TRUE(engine.loadNow(name)) << testing::PrintToString(bs::log().lines());
    engine.frame(1.0f / 60.0f);
    return *engine.scene();
  }
  template <class T>
  T& component(const std::string& path) {
    Ref<GameObject> o = engine.scene()->find(path);
    if (!o) throw std::logic_error("nothing at " + path);
    return *o->get<T>();
  }
  // Buttons on show (under the object at `under`, if given) whose centre a touch does not reach (covered by
  // something else, or off the screen).
  std::vector<std::string> untouchableButtons(const std::string& under = "") const {
    std::vector<std::string> out;
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen)) {
      Ref<Button> b = e.object->get<Button>();
      if (!b || e.object->path().rfind(under, 0) != 0) continue;
      Vec2 centre{(e.rect.x0 + e.rect.x1) / 2 / kScreen.x, 1 - (e.rect.y0 + e.rect.y1) / 2 / kScreen.y};
      bool onScreen = e.rect.x0 >= 0 && e.rect.y0 >= 0 && e.rect.x1 <= kScreen.x && e.rect.y1 <= kScreen.y;
      if (!onScreen || tapAt(*engine.scene(), centre, kScreen).button != b.get()) out.push_back(e.object->path());
    }
    return out;
  }
  // The buttons on show (under the object at `under`) that `cover` lies over, in part or whole.
  std::vector<std::string> buttonsUnder(const GameObject& cover, const std::string& under) const {
    std::vector<UiElement> shown = layoutUi(*engine.scene(), kScreen);
    std::vector<std::string> out;
    for (const UiElement& c : shown) {
      if (c.object != &cover) continue;
      for (const UiElement& e : shown) {
        bool apart = e.rect.x1 <= c.rect.x0 || e.rect.x0 >= c.rect.x1 || e.rect.y1 <= c.rect.y0 || e.rect.y0 >= c.rect.y1;
        if (e.object->get<Button>() && e.object->path().rfind(under, 0) == 0 && !apart) out.push_back(e.object->path());
      }
    }
    return out;
  }
  std::size_t buttonsOnShow() const {
    std::size_t n = 0;
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen)) n += e.object->get<Button>() ? 1 : 0;
    return n;
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
  content::AppSettings shipped;  // the app settings of the shipped content
};

TEST_F(ShippedScreens, EveryButtonOnShowCanBeTouched) {
  store.writeInt(keys::kRateUs, 1);  // no rating prompt: the mission buttons are in view
  const std::pair<const char*, std::size_t> screens[] = {
      {"MainMenu", 9}, {"GameComplete", 4}, {"GameOver", 5}, {"LevelSelection", 31}, {"Garage", 3}};
  for (const auto& [name, buttons] : screens) {
    SCOPED_TRACE(name);
    open(name);
    EXPECT_EQ(buttonsOnShow(), buttons);
    EXPECT_EQ(untouchableButtons(), std::vector<std::string>{});
  }
  // Every weapon page, with its own arrows.
  Garage& shown = component<Garage>("/Garage");
  for (int k = 1; k < kWeaponCount; ++k) {
    SCOPED_TRACE("garage page " + std::to_string(k));
    shown.type().method("right" + std::to_string(k))->call(shown, 0);
    EXPECT_EQ(untouchableButtons(), std::vector<std::string>{});
    EXPECT_EQ(buttonsOnShow(), k == kWeaponCount - 1 ? 4u : 5u) << "back, buy, select and the arrows (no free cash without ads)";
  }
}

TEST_F(ShippedScreens, TheOverlaysAndPromptsCoverTheScreenBehindThem) {
  open("LevelSelection");  // a fresh store: the prompt shows
  ASSERT_TRUE(engine.scene()->find("/Canvas/Rate")->activeSelf());
  EXPECT_EQ(untouchableButtons().size(), 31u) << "only the prompt's own button can be touched";
  Ref<GameObject> later = engine.scene()->find("/Canvas/Rate/Box/Later");
  EXPECT_EQ(later->get<Button>()->press(), PressResult::Ran);
  EXPECT_FALSE(engine.scene()->find("/Canvas/Rate")->activeSelf());
  EXPECT_EQ(untouchableButtons(), std::vector<std::string>{});
  engine.scene()->find("/Canvas/Loading")->setActive(true);
  EXPECT_EQ(untouchableButtons().size(), 31u) << "a pending load keeps touches from the screen";
}

TEST_F(ShippedScreens, EachMissionButtonStartsItsOwnMission) {
  // The mission groups as the gameplay scenes hold them, by scene and index.
  std::map<std::pair<std::string, int32_t>, std::string> groups;
  open("GamePlay");
  Ingamelevel& first = component<Ingamelevel>("/Setup");
  for (int32_t i = 0; i < first.levels.size(); ++i) groups[{"level_start", i}] = first.levels[i]->name();
  open("GamePlay2");
  Ingamelevel2& second = component<Ingamelevel2>("/Setup");
  for (int32_t i = 0; i < second.levels2.size(); ++i) groups[{"level_start2", i}] = second.levels2[i]->name();

  open("LevelSelection");
  Level& level = component<Level>("/Level");
  for (int m = 1; m <= 30; ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    Button& button = component<Button>("/Canvas/Missions/Mission" + std::to_string(m));
    EXPECT_EQ(component<Text>("/Canvas/Missions/Mission" + std::to_string(m)).text, std::to_string(m));
    EXPECT_EQ(button.interactable, m == 1) << "locked until its key is set";
    ASSERT_EQ(button.onClick.size(), 1u);
    const HandlerBinding& b = button.onClick[0];
    EXPECT_EQ(b.target.get(), &level);
    std::string group = groups[std::make_pair(b.method->name, b.argument)];
    EXPECT_EQ(group, "Mission" + std::to_string(m));
    if (m >= 2) {
      EXPECT_EQ((level.*Level::kMissionButtons[m - 2].button).get(), &button);
    }
  }
}

// Behind the main menu a place of the game drifts by: one mission's map as its scene holds it, under its sky, seen
// from a camera circling its first squad's area; over it, every button still takes a touch.
TEST_F(ShippedScreens, TheMainMenuStandsOverAPlaceWhoseViewDriftsSlowlyBehindItsButtons) {
  Scene& menu = open("MainMenu");
  Camera* eye = Camera::main(menu);
  ASSERT_NE(eye, nullptr) << "the menu draws a 3D view";
  EXPECT_EQ(eye->gameObject().path(), "/Place/Eye");
  GameObject& place = *menu.find("/Place");
  ASSERT_TRUE(place.getInChildren<Sky>()) << "the place's own sky";
  // The walls' ends bound where the camera may go.
  Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  int drawn = 0;
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    if (Ref<PrimitiveRenderer> r = o.get<PrimitiveRenderer>(); r && o.activeInHierarchy()) {
      ++drawn;
      Vec3 p = o.transform().position();
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    for (const GameObject* c : o.transform().children()) walk(*c);
  };
  walk(place);
  EXPECT_GT(drawn, 100) << "walls, floors, cover and the squads' soldiers";
  Vec3 middle = menu.find("/Place/Middle")->transform().position();
  Vec3 before = eye->transform().position();
  for (int second = 1; second <= 20; ++second) {
    SCOPED_TRACE("after " + std::to_string(second) + " s");
    for (int f = 0; f < 60; ++f) engine.frame(1.0f / 60.0f);
    Vec3 at = eye->transform().position();
    EXPECT_TRUE(at.x > low.x && at.x < high.x && at.z > low.z && at.z < high.z) << "inside the place's walls";
    EXPECT_GT(dot(eye->transform().forward(), normalized(middle - at)), 0.999f) << "looking at the area";
    float moved = distance(at, before);
    EXPECT_GT(moved, 0.05f) << "the view drifts";
    EXPECT_LT(moved, 1.0f) << "slowly: under a metre a second";
    before = at;
    if (second % 5 == 0) {
      EXPECT_EQ(untouchableButtons(), std::vector<std::string>{});
    }
  }
  EXPECT_EQ(component<Button>("/Canvas/Play").press(), PressResult::Ran);
}

TEST(MenuPlace, IsTheMapAsTheGameplaySceneHoldsIt) {
  std::string command = "python3 " BS_CONTENT_DIR "/../tools/menu_place.py --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/menu_place.py after the levels change";
}

// What a mission group of a gameplay scene holds that its loading words tell: its squads and a coded door.
struct GroupHolds {
  int squads = 0;
  bool door = false;
};

void countHolds(const GameObject& o, GroupHolds& holds) {
  const std::string& name = o.name();
  if (name.rfind("Squad", 0) == 0 && name.size() > 5 && std::isdigit(static_cast<unsigned char>(name[5]))) ++holds.squads;
  if (name == "CodeDoor") holds.door = true;
  for (const GameObject* child : o.transform().children()) countHolds(*child, holds);
}

// The overlay over each wait names the screen it leads to; before a mission, the mission's number, its place and
// what its group in the gameplay scene holds, with a tip from the list.
TEST_F(ShippedScreens, TheLoadingOverlayNamesWhatComesNext) {
  auto words = [&] {
    std::vector<std::string> out;
    for (const char* line : {"Heading", "Place", "Goal", "Tip"})
      out.push_back(component<Text>(std::string("/Canvas/Loading/") + line).text);
    return out;
  };
  open("MainMenu");
  ASSERT_EQ(component<Button>("/Canvas/Play").press(), PressResult::Ran);
  engine.frame(1.0f / 60.0f);
  std::vector<std::string> menu = words();
  EXPECT_EQ(menu[0], "GARAGE");
  EXPECT_NE(menu[1], "");
  EXPECT_EQ(menu[2], "") << "no goal before a screen";
  const LoadingOverlay& overlay = component<LoadingOverlay>("/Canvas/Loading");
  ASSERT_GT(overlay.tips.size(), 1);
  EXPECT_EQ(menu[3], "TIP: " + overlay.tips[0]);

  open("Garage");
  component<Garage>("/Garage").level_start(0);
  engine.frame(1.0f / 60.0f);
  std::vector<std::string> garage = words();
  EXPECT_EQ(garage[0], "MISSION SELECTION");
  EXPECT_NE(garage[3], menu[3]) << "the next overlay, the next tip";

  std::map<int, GroupHolds> groups;
  for (const char* scene : {"GamePlay", "GamePlay2"}) {
    open(scene);
    for (const GameObject* group : engine.scene()->find("/Missions")->transform().children())
      countHolds(*group, groups[std::stoi(group->name().substr(7))]);
  }
  for (int n = keys::kFirstLockedLevel; n <= keys::kLastLevel; ++n) store.writeInt(keys::levelKey(n), n);
  for (int m = 1; m <= keys::kLastLevel; ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    open("LevelSelection");
    ASSERT_EQ(component<Button>("/Canvas/Missions/Mission" + std::to_string(m)).press(), PressResult::Ran);
    engine.frame(1.0f / 60.0f);
    std::vector<std::string> said = words();
    EXPECT_EQ(said[0], "MISSION " + std::to_string(m));
    const char* places[] = {"THE DESERT COMPOUND", "THE STREETS", "THE WAREHOUSE", "THE TRENCH LINE", "THE BASE AT DUSK"};
    EXPECT_EQ(said[1], places[(m - 1) / 6]);
    const GroupHolds& holds = groups.at(m);
    ASSERT_GT(holds.squads, 0);
    std::string squads = holds.squads == 1 ? "DOWN THE SQUAD" : "DOWN " + std::to_string(holds.squads) + " SQUADS";
    EXPECT_EQ(said[2], "GOAL: " + squads + (holds.door ? ", CRACK THE CODED DOOR" : "") + ", THEN REACH THE WAY OUT");
    EXPECT_EQ(said[3].rfind("TIP: ", 0), 0u);
  }
}

TEST_F(ShippedScreens, EachSelectButtonPicksItsWeaponAndItsFireControls) {
  open("GamePlay");
  Ingamegarage& setup = component<Ingamegarage>("/Setup");
  std::vector<std::string> weapons, controls;
  for (const Ref<GameObject>& w : setup.levels) weapons.push_back(w->name());
  for (const Ref<GameObject>& c : setup.btn) controls.push_back(c->name());
  open("Garage");
  Garage& garage = component<Garage>("/Garage");
  for (int k = 0; k < kWeaponCount; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    Button& select = component<Button>("/Canvas/Page" + std::to_string(k) + "/Select" + std::to_string(k));
    ASSERT_EQ(select.onClick.size(), 2u);
    EXPECT_EQ(select.onClick[0].method->name, "btn_start") << "the controls are stored before the load is scheduled";
    EXPECT_EQ(select.onClick[1].method->name, "level_start");
    EXPECT_EQ(weapons.at(select.onClick[1].argument), "Weapon" + std::to_string(k));
    EXPECT_EQ(controls.at(select.onClick[0].argument), "Set" + std::to_string(k));
    EXPECT_EQ(select.interactable, k == 0);
    if (k >= 1) {
      EXPECT_EQ(garage.select[k].get(), &select);
      Button& buy = *garage.buy[k - 1]->get<Button>();
      EXPECT_EQ(buy.onClick[0].method->name, "purchase" + std::to_string(k));
    }
  }
}

// A model's shapes as they stand in its own frame: shape, size, colour and place, one line each.
std::vector<std::string> shapesOf(const GameObject& model) {
  std::vector<std::string> out;
  Vec3 origin = model.transform().position();
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    for (const PrimitiveRenderer* p : o.getAll<PrimitiveRenderer>()) {
      // In millimetres, so that a model held in a turned hand reads as the one on the garage's stand.
      auto mm = [](float v) { return std::round(v * 1000.0f) / 1000.0f + 0.0f; };
      Vec3 exact = inverse(model.transform().rotation()) * (o.transform().position() - origin);
      Vec3 at{mm(exact.x), mm(exact.y), mm(exact.z)};
      out.push_back(fmt::format("{} {:.3f} {:.3f} {:.3f} ({:.2f} {:.2f} {:.2f}) @ {:.3f} {:.3f} {:.3f}", p->shape,
                                p->size.x, p->size.y, p->size.z, p->color.r, p->color.g, p->color.b, at.x, at.y, at.z));
    }
    for (const GameObject* child : o.transform().children()) walk(*child);
  };
  walk(model);
  return out;
}

// Each weapon's garage page shows that weapon's own model, the one the player holds in a mission, turning in the
// page's view.
TEST_F(ShippedScreens, EachGaragePageShowsTheModelOfTheWeaponItSells) {
  open("GamePlay");
  std::vector<std::vector<std::string>> held;
  for (const Ref<GameObject>& w : component<Ingamegarage>("/Setup").levels)
    held.push_back(shapesOf(*w->transform().find("Model")));
  open("Garage");
  for (int k = 0; k < kWeaponCount; ++k) {
    SCOPED_TRACE("page " + std::to_string(k));
    GameObject& view = *engine.scene()->find("/Canvas/Page" + std::to_string(k) + "/Gun" + std::to_string(k));
    ASSERT_TRUE(view.get<ModelView>());
    EXPECT_GT(view.get<ModelView>()->spin, 0.0f);
    std::vector<std::string> shown = shapesOf(*view.transform().find("Model"));
    EXPECT_GE(shown.size(), 4u) << "a model, not a box";
    EXPECT_EQ(shown, held.at(static_cast<std::size_t>(k)));
  }
}

// Each garage page says what its weapon does in a mission, in words made from the weapon's row: its name, the hits
// its projectile takes to down a soldier (counted from the damage that projectile's tag does there), the shots a
// second a held fire button gives where the words speak of a rate (held as the mission's fire button is), and the
// price a purchase charges.
TEST_F(ShippedScreens, TheGaragePagesSayWhatTheirWeaponsDoInAMission) {
  open("Garage");
  Garage& garage = component<Garage>("/Garage");
  std::vector<std::string> names, said, prices;
  for (int slot = 0; slot < kWeaponCount; ++slot) {
    if (slot > 0) garage.type().method("right" + std::to_string(slot))->call(garage, 0);
    engine.frame(1.0f / 60.0f);  // the page shown writes its lines
    std::string page = "/Canvas/Page" + std::to_string(slot);
    names.push_back(component<Text>(page + "/Name").text);
    said.push_back(component<Text>(page + "/Stats").text);
    prices.push_back(component<Text>(page + "/Price").text);
  }
  open("GamePlay");
  for (int slot = 0; slot < kWeaponCount; ++slot) {
    SCOPED_TRACE("weapon " + std::to_string(slot));
    const WeaponRow& row = kWeapons[slot];
    EXPECT_EQ(names[slot], row.label);
    EXPECT_EQ(said[slot], WeaponStats::line(slot));
    EXPECT_EQ(prices[slot], slot == 0 ? "OWNED" : "PRICE " + std::to_string(row.price));
    Shooting& gun = component<Shooting>("/Player/Head/Weapons/Weapon" + std::to_string(slot) + "/Muzzle");
    std::optional<int32_t> damage = damageOf(gun.bullet.root().tag());
    ASSERT_TRUE(damage);
    int hits = 0;
    for (int32_t left = EnemyMultiShooter::kHitPoints; left > 0; left -= *damage) ++hits;
    EXPECT_EQ(said[slot].substr(0, said[slot].find(' ')), std::to_string(hits)) << said[slot];
    float cadence = heldCadence(component<Button>("/Canvas/FireControls/Set" + std::to_string(slot) + "/Fire"));
    ASSERT_GT(cadence, 0.0f);
    if (std::size_t rate = said[slot].find(" a second"); rate != std::string::npos) {
      std::size_t number = said[slot].rfind(' ', rate - 1) + 1;
      EXPECT_EQ(std::stoi(said[slot].substr(number, rate - number)), std::lround(1 / cadence)) << said[slot];
    }
  }
  // "Fast bursts" is what the weapon of the quickest held fire says, and none other.
  int quickest = 0;
  for (int slot = 1; slot < kWeaponCount; ++slot)
    if (kWeapons[slot].cadence < kWeapons[quickest].cadence) quickest = slot;
  for (int slot = 0; slot < kWeaponCount; ++slot)
    EXPECT_EQ(said[slot].find("fast bursts") != std::string::npos, slot == quickest) << said[slot];
}

// Where the letters of every label on show are, as the renderer lays them out at 1280 by 720 (top-left origin).
struct Ink {
  std::string path, text;
  render::PixelRect box;
};
std::vector<Ink> inkOnShow(const Scene& scene) {
  static render::FontAtlas font = [] {
    render::FontAtlas f;
    std::string error;
    EXPECT_TRUE(f.load(render::kDefaultFontPath, &error)) << error;
    return f;
  }();
  std::vector<Ink> out;
  for (const UiElement& e : layoutUi(scene, kScreen)) {
    Ref<Text> text = e.object->get<Text>();
    if (!text || text->text.empty()) continue;
    render::PixelRect rect{e.rect.x0, kScreen.y - e.rect.y1, e.rect.width(), e.rect.height()};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const render::GlyphQuad& q : font.layout(text->text, text->fontSize, rect)) {
      x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0), x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
    }
    if (x1 > x0) out.push_back({e.object->path(), text->text, {x0, y0, x1 - x0, y1 - y0}});
  }
  return out;
}
bool overlap(const render::PixelRect& a, const render::PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The letters of `object`'s label inside its own rectangle and on the screen.
bool inkOnShowFits(const GameObject& object) {
  for (const Ink& ink : inkOnShow(object.scene())) {
    if (ink.path != object.path()) continue;
    for (const UiElement& e : layoutUi(object.scene(), kScreen)) {
      if (e.object != &object) continue;
      float top = kScreen.y - e.rect.y1;
      return ink.box.x >= e.rect.x0 && ink.box.x + ink.box.width <= e.rect.x1 && ink.box.y >= top &&
             ink.box.y + ink.box.height <= top + e.rect.height();
    }
  }
  return false;
}

// However much cash there is, on every page, no two labels share a pixel and none leaves the screen ("CASH" and a
// four-digit amount once ran into each other).
TEST_F(ShippedScreens, TheGaragesLabelsNeverRunIntoEachOther) {
  const int32_t amounts[] = {0, 9999, 10000, 99999, 1234567, 2147483647};
  for (int32_t amount : amounts) {
    store.writeInt(keys::kGrandTotal, amount);
    store.writeInt(keys::kGunNumber, 0);  // the "EQUIPPED" mark on the first page
    open("Garage");
    Garage& garage = component<Garage>("/Garage");
    for (int page = 0; page <= 4; ++page) {
      SCOPED_TRACE("cash " + std::to_string(amount) + ", page " + std::to_string(page));
      if (page > 0) garage.type().method("right" + std::to_string(page))->call(garage, 0);
      engine.frame(1.0f / 60.0f);
      EXPECT_EQ(component<Text>("/Canvas/Cash").text, std::to_string(amount));
      std::vector<Ink> ink = inkOnShow(*engine.scene());
      for (std::size_t i = 0; i < ink.size(); ++i) {
        const render::PixelRect& a = ink[i].box;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= kScreen.x && a.y + a.height <= kScreen.y)
            << ink[i].path << " leaves the screen";
        for (std::size_t j = i + 1; j < ink.size(); ++j)
          EXPECT_FALSE(overlap(a, ink[j].box)) << "\"" << ink[i].text << "\" runs into \"" << ink[j].text << "\"";
      }
    }
  }
}

// The real garage offers nothing already owned, says what each weapon costs as a purchase charges it, and marks
// the weapon the missions will use, on entry and after a purchase.
TEST_F(ShippedScreens, TheGarageOffersOnlyWhatIsNotOwnedAndMarksTheEquippedWeapon) {
  store.writeInt(keys::gunKey(2), 2);
  store.writeInt(keys::kGunNumber, 2);
  store.writeInt(keys::kGrandTotal, kWeapons[1].price);
  open("Garage");
  Garage& garage = component<Garage>("/Garage");
  auto onPage = [&](int k, const std::string& child) {
    return engine.scene()->find("/Canvas/Page" + std::to_string(k) + "/" + child);
  };
  for (int k = 0; k < kWeaponCount; ++k) {
    SCOPED_TRACE("page " + std::to_string(k));
    bool owned = k == 0 || k == 2;
    EXPECT_EQ(onPage(k, "Price")->get<Text>()->text, owned ? "OWNED" : "PRICE " + std::to_string(kWeapons[k].price));
    Ref<GameObject> buy = onPage(k, "Buy" + std::to_string(k));  // page 0 has none
    EXPECT_EQ(buy && buy->activeSelf(), !owned);
    EXPECT_EQ(onPage(k, "Equipped")->activeSelf(), k == 2);
  }
  // The page's own buy button, pressed as a finger would.
  garage.type().method("right1")->call(garage, 0);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(onPage(1, "Buy1")->get<Button>()->press(), PressResult::Ran);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 0);
  EXPECT_EQ(onPage(1, "Price")->get<Text>()->text, "OWNED");
  EXPECT_FALSE(onPage(1, "Buy1")->activeSelf());
  EXPECT_TRUE(onPage(1, "Select1")->get<Button>()->interactable);
}

// The pause screen's options: opened from its OPTIONS button over the pause screen (whose buttons stay as they
// were), each row's buttons change the engine's controls by a step and show the new value, and BACK leaves the
// pause screen as it was.
TEST_F(ShippedScreens, TheOptionsPanelChangesEachControlAndShowsIt) {
  open("GamePlay");
  component<Pause>("/PauseMenu").pause();
  engine.frame(1.0f / 60.0f);
  const std::vector<std::string> pauseButtons = {"/PauseMenu/PauseScreen/Resume", "/PauseMenu/PauseScreen/Missions",
                                                 "/PauseMenu/PauseScreen/Home", "/PauseMenu/PauseScreen/Zorvel",
                                                 "/PauseMenu/PauseScreen/Quandle", "/PauseMenu/PauseScreen/Brisko",
                                                 "/PauseMenu/PauseScreen/Velmar", "/PauseMenu/PauseScreen/Options"};
  EXPECT_EQ(untouchableButtons("/PauseMenu/PauseScreen"), std::vector<std::string>{});
  ASSERT_EQ(component<Button>("/PauseMenu/PauseScreen/Options").press(), PressResult::Ran);
  EXPECT_TRUE(engine.scene()->find("/PauseMenu/Options/Panel")->activeSelf());
  EXPECT_EQ(untouchableButtons("/PauseMenu/Options"), std::vector<std::string>{});
  EXPECT_EQ(untouchableButtons("/PauseMenu/PauseScreen"), pauseButtons) << "the panel covers the pause screen";

  const std::string rows = "/PauseMenu/Options/Panel/";
  struct Case {
    const char* button;
    const char* value;  // the row's shown value, after the press
    const char* shown;
    ControlSettings after;
  };
  ControlSettings c;
  auto with = [&](auto change) {
    change(c);
    return c;
  };
  const Case cases[] = {
      {"LookSpeed/Raise", "LookSpeed/Value", "1.25", with([](ControlSettings& s) { s.lookSensitivity = 1.25f; })},
      {"LookSpeed/Raise", "LookSpeed/Value", "1.56", with([](ControlSettings& s) { s.lookSensitivity = 1.56f; })},
      {"LookSpeed/Lower", "LookSpeed/Value", "1.25", with([](ControlSettings& s) { s.lookSensitivity = 1.25f; })},
      {"InvertLook/Switch", "InvertLook/Switch", "ON", with([](ControlSettings& s) { s.invertLook = true; })},
      {"LeftHanded/Switch", "LeftHanded/Switch", "ON", with([](ControlSettings& s) { s.leftHanded = true; })},
      {"LeftHanded/Switch", "LeftHanded/Switch", "OFF", with([](ControlSettings& s) { s.leftHanded = false; })},
      {"SoundVolume/Lower", "SoundVolume/Value", "90%", with([](ControlSettings& s) { s.soundVolume = 0.9f; })},
      {"SoundVolume/Raise", "SoundVolume/Value", "100%", with([](ControlSettings& s) { s.soundVolume = 1.0f; })},
      {"SoundVolume/Raise", "SoundVolume/Value", "100%", c},  // no louder than full
      {"MusicVolume/Lower", "MusicVolume/Value", "90%", with([](ControlSettings& s) { s.musicVolume = 0.9f; })},
      {"MusicVolume/Lower", "MusicVolume/Value", "80%", with([](ControlSettings& s) { s.musicVolume = 0.8f; })},
      {"Graphics/Switch", "Graphics/Switch", "LOW: NO SHADOWS", with([](ControlSettings& s) { s.graphics = Graphics::Low; })},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    // As a finger does it: through the layout, to the button's middle.
    Button& button = component<Button>(rows + k.button);
    bool pressed = false;
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen))
      if (e.object == &button.gameObject()) {
        Vec2 centre{(e.rect.x0 + e.rect.x1) / 2 / kScreen.x, 1 - (e.rect.y0 + e.rect.y1) / 2 / kScreen.y};
        ASSERT_EQ(tapAt(*engine.scene(), centre, kScreen).button, &button);
        pressed = button.press() == PressResult::Ran;
      }
    ASSERT_TRUE(pressed);
    EXPECT_EQ(engine.controls(), k.after);
    EXPECT_EQ(component<Text>(rows + k.value).text, k.shown);
  }
  // A change made elsewhere (a key on the desktop) shows while the panel is up, and when it opens again.
  engine.controls().leftHanded = true;
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(component<Text>(rows + "LeftHanded/Switch").text, "ON");
  ASSERT_EQ(component<Button>(rows + "Back").press(), PressResult::Ran);
  EXPECT_FALSE(engine.scene()->find("/PauseMenu/Options/Panel")->activeSelf());
  EXPECT_TRUE(engine.scene()->find("/PauseMenu/PauseScreen")->activeSelf());
  EXPECT_EQ(untouchableButtons("/PauseMenu/PauseScreen"), std::vector<std::string>{});
  EXPECT_EQ(engine.timeScale(), 0.0f) << "still paused";
  engine.controls().invertLook = false;
  ASSERT_EQ(component<Button>("/PauseMenu/PauseScreen/Options").press(), PressResult::Ran);
  EXPECT_EQ(component<Text>(rows + "InvertLook/Switch").text, "OFF");
}

// Mission 1's intro says how to skip it as this device skips it: a tap on a phone, a click or a key in the window,
// on its plate whatever the words.
TEST_F(ShippedScreens, MissionOnesIntroSaysHowThisDeviceSkipsIt) {
  struct Case {
    Engine::Device device;
    const char* words;
  };
  const Case cases[] = {{{}, "CLICK OR PRESS SPACE TO SKIP"}, {{.canQuit = false, .touch = true}, "TAP TO SKIP"}};
  store.writeInt(keys::kLevelNumber, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    engine.setDevice(c.device);
    open("GamePlay");
    const std::string hint = "/Missions/Mission1/Intro/Briefing/Skip/Hint";
    ASSERT_TRUE(engine.scene()->find(hint)->activeInHierarchy()) << "the intro is on";
    EXPECT_EQ(component<Text>(hint).text, c.words);
    EXPECT_TRUE(inkOnShowFits(*engine.scene()->find(hint))) << "the words on their plate";
  }
  engine.setDevice({});
}

// An opener that can never start, as on a device with no browser.
// A button that leads out of the game is shown only where its way out exists: the quit button where the program
// can quit (not in a browser), a link where the app settings give its page.
TEST_F(ShippedScreens, AButtonLeadingOutShowsOnlyWhereItsWayOutExists) {
  struct Case {
    const char* scene;
    const char* button;
    void (*takeAway)(Engine&, content::AppSettings&);
  };
  const Case cases[] = {
      {"MainMenu", "/Canvas/Exit", [](Engine& e, content::AppSettings&) { e.setDevice({.canQuit = false}); }},
      {"MainMenu", "/Canvas/Follow", [](Engine&, content::AppSettings& s) { s.socialPage = ""; }},
      {"MainMenu", "/Canvas/Privacy", [](Engine&, content::AppSettings& s) { s.privacyPolicy = ""; }},
      {"GameComplete", "/Canvas/Follow", [](Engine&, content::AppSettings& s) { s.socialPage = ""; }},
      {"GameOver", "/Canvas/Follow", [](Engine&, content::AppSettings& s) { s.socialPage = ""; }},
      {"GamePlay", "/PauseMenu/PauseScreen/Zorvel", [](Engine&, content::AppSettings& s) { s.otherGames[0] = ""; }},
      {"GamePlay", "/PauseMenu/PauseScreen/Velmar", [](Engine&, content::AppSettings& s) { s.otherGames[3] = ""; }},
  };
  const content::AppSettings named = content::appSettings();
  auto show = [&](const Case& c) {
    open(c.scene);
    if (std::string(c.button).rfind("/PauseMenu/", 0) == 0) {
      component<Pause>("/PauseMenu").pause();
      engine.frame(1.0f / 60.0f);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    engine.setDevice({});
    content::setAppSettings(named);
    show(c);
    EXPECT_TRUE(engine.scene()->find(c.button)->activeSelf()) << "shown where its way out exists";
    content::AppSettings without = named;
    c.takeAway(engine, without);
    content::setAppSettings(without);
    show(c);
    EXPECT_FALSE(engine.scene()->find(c.button)->activeSelf()) << "not shown without it";
    EXPECT_GT(buttonsOnShow(), 0u) << "the rest still there";
  }
  engine.setDevice({});
}

// The shipped content names no web page, so that no button opens a placeholder: the menu, the result screens and
// the pause screen show none of the links, and keep every other button (EXIT too, on the desktop).
TEST_F(ShippedScreens, WithTheShippedContentNoLinkShows) {
  content::setAppSettings(shipped);
  struct Screen {
    const char* scene;
    std::vector<std::string> links, kept;
  };
  const std::vector<std::string> otherGames = {"/PauseMenu/PauseScreen/Zorvel", "/PauseMenu/PauseScreen/Quandle",
                                               "/PauseMenu/PauseScreen/Brisko", "/PauseMenu/PauseScreen/Velmar"};
  const std::vector<std::string> pauseKept = {"/PauseMenu/PauseScreen/Resume", "/PauseMenu/PauseScreen/Missions",
                                              "/PauseMenu/PauseScreen/Home", "/PauseMenu/PauseScreen/Options"};
  const Screen screens[] = {
      {"MainMenu", {"/Canvas/Follow", "/Canvas/Privacy"}, {"/Canvas/Play", "/Canvas/Exit"}},
      {"GameComplete", {"/Canvas/Follow"}, {"/Canvas/Home"}},
      {"GameOver", {"/Canvas/Follow"}, {"/Canvas/Home"}},
      {"GamePlay", otherGames, pauseKept},
      {"GamePlay2", otherGames, pauseKept},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.scene);
    open(s.scene);
    if (s.links.front().rfind("/PauseMenu/", 0) == 0) {
      component<Pause>("/PauseMenu").pause();
      engine.frame(1.0f / 60.0f);
    }
    std::vector<std::string> shown;
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen))
      if (e.object->get<Button>()) shown.push_back(e.object->path());
    for (const std::string& link : s.links) EXPECT_EQ(std::count(shown.begin(), shown.end(), link), 0) << link;
    for (const std::string& button : s.kept) EXPECT_EQ(std::count(shown.begin(), shown.end(), button), 1) << button;
  }
}

class NoOpener final : public Browser {
 protected:
  bool launch(const std::string&) override { return false; }
};

// Every web-page button of the screens that have one, the pause screen's links to the other games among them:
// when the page cannot be opened, the screen says so for a few seconds instead of doing nothing visible (also on
// the pause screen, where game time stands still).
TEST_F(ShippedScreens, APageThatCannotBeOpenedIsToldOnScreen) {
  struct Case {
    const char* scene;
    const char* button;
    const char* notice;
    bool paused;
  };
  const Case cases[] = {
      {"MainMenu", "/Canvas/Follow", "/Canvas/PageNotice/Box", false},
      {"MainMenu", "/Canvas/Privacy", "/Canvas/PageNotice/Box", false},
      {"GameComplete", "/Canvas/Follow", "/Canvas/PageNotice/Box", false},
      {"GameOver", "/Canvas/Follow", "/Canvas/PageNotice/Box", false},
      {"GamePlay", "/PauseMenu/PauseScreen/Zorvel", "/PauseMenu/PageNotice/Box", true},
      {"GamePlay", "/PauseMenu/PauseScreen/Quandle", "/PauseMenu/PageNotice/Box", true},
      {"GamePlay2", "/PauseMenu/PauseScreen/Brisko", "/PauseMenu/PageNotice/Box", true},
      {"GamePlay2", "/PauseMenu/PauseScreen/Velmar", "/PauseMenu/PageNotice/Box", true}};
  setBrowser(std::make_unique<NoOpener>());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    open(c.scene);
    if (c.paused) {
      component<Pause>("/PauseMenu").pause();
      engine.frame(1.0f / 60.0f);
      ASSERT_EQ(engine.timeScale(), 0.0f);
    }
    GameObject& notice = *engine.scene()->find(c.notice);
    EXPECT_FALSE(notice.activeSelf());
    ASSERT_EQ(component<Button>(c.button).press(), PressResult::Ran);
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_EQ(notice.get<Text>()->text, "The page could not be opened. No program on this device could open it.");
    EXPECT_TRUE(inkOnShowFits(notice));
    // Touches go through it everywhere; on the pause screen, whose links sit low, it also hides none of them.
    if (c.paused) {
      EXPECT_EQ(buttonsUnder(notice, "/PauseMenu/PauseScreen"), std::vector<std::string>{});
    }
    EXPECT_EQ(untouchableButtons(c.paused ? "/PauseMenu/PauseScreen" : ""), std::vector<std::string>{})
        << "the notice keeps no button from a finger";
    for (int i = 0; i < 4 * 60 - 5; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(notice.activeSelf()) << "up for the whole four seconds";
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(notice.activeSelf()) << "gone after four seconds";
  }
  setBrowser(nullptr);
}

// The colour a star icon is drawn in: every row of it in one colour (none drawn reads as clear).
Color starShown(Scene& scene, const std::string& path) {
  Ref<GameObject> star = scene.find(path);
  if (!star || star->transform().childCount() == 0) return Color{0, 0, 0, 0};
  Color first = star->transform().child(0)->get<Image>()->color;
  for (const GameObject* row : star->transform().children())
    if (!(row->get<Image>()->color == first)) return Color{0, 0, 0, 0};
  return first;
}

struct CompletionStarsCase {
  const char* what;
  StarSet now, before;  // earned by the run just won; kept from earlier runs
  Color time, health, accuracy;
  const char* summary;
};

// The completion screen lights the stars the run earned, dims those only an earlier run earned, and says under each
// what earns it, from the shipped thresholds; its labels never run into each other.
TEST_F(ShippedScreens, TheCompletionScreenLightsThisRunsStarsAndDimsTheOnesKeptFromBefore) {
  const StarThresholds shipped = readStarThresholds(BS_CONTENT_DIR "/stars.json", "stars.json");
  const CompletionStarsCase cases[] = {
      {"all three now, none before", 0b111, 0, kStarEarnedNow, kStarEarnedNow, kStarEarnedNow,
       "STARS 3 OF 3 THIS RUN, 3 KEPT"},
      {"time now, health before", 0b001, 0b010, kStarEarnedNow, kStarKept, kStarNotYet, "STARS 1 OF 3 THIS RUN, 2 KEPT"},
      {"none now, accuracy before", 0, 0b100, kStarNotYet, kStarNotYet, kStarKept, "STARS 0 OF 3 THIS RUN, 1 KEPT"},
      {"none ever", 0, 0, kStarNotYet, kStarNotYet, kStarNotYet, "STARS 0 OF 3 THIS RUN, 0 KEPT"},
  };
  for (int mission : {1, 12, 30}) {
    for (const CompletionStarsCase& c : cases) {
      SCOPED_TRACE(fmt::format("mission {}, {}", mission, c.what));
      store = MemoryStore();
      keepStars(store, mission, c.before | c.now);  // as the goal left it
      MissionTally::won = MissionTally{};
      MissionTally::won.mission = mission;
      MissionTally::won.stars = c.now;
      Scene& scene = open("GameComplete");
      EXPECT_EQ(starShown(scene, "/Canvas/TimeStar"), c.time);
      EXPECT_EQ(starShown(scene, "/Canvas/HealthStar"), c.health);
      EXPECT_EQ(starShown(scene, "/Canvas/AccuracyStar"), c.accuracy);
      const StarThreshold& row = shipped[static_cast<std::size_t>(mission - 1)];
      EXPECT_EQ(component<Text>("/Canvas/TimeGoal").text, fmt::format("GOAL {} S", row.time));
      EXPECT_EQ(component<Text>("/Canvas/HealthGoal").text, fmt::format("GOAL {}", row.health));
      EXPECT_EQ(component<Text>("/Canvas/AccuracyGoal").text, fmt::format("GOAL {} %", row.accuracy));
      EXPECT_EQ(component<Text>("/Canvas/StarSummary").text, c.summary);
      std::vector<Ink> ink = inkOnShow(scene);
      for (std::size_t i = 0; i < ink.size(); ++i)
        for (std::size_t j = i + 1; j < ink.size(); ++j)
          EXPECT_FALSE(overlap(ink[i].box, ink[j].box)) << "\"" << ink[i].text << "\" runs into \"" << ink[j].text << "\"";
    }
  }
  MissionTally::reset();
}

// Each mission's button shows the stars that mission keeps, whichever gameplay scene it starts, and no other's.
TEST_F(ShippedScreens, EachMissionButtonShowsTheStarsItsMissionKeeps) {
  const std::map<int, StarSet> kept = {{1, 0b111}, {2, 0b001}, {8, 0b010}, {20, 0b100}, {21, 0b110}, {30, 0b011}};
  for (const auto& [mission, stars] : kept) keepStars(store, mission, stars);
  store.writeInt(keys::starsKey(5), 9);  // not a set of stars: none
  Scene& scene = open("LevelSelection");
  const char* names[] = {"Time", "Health", "Accuracy"};
  for (int mission = 1; mission <= 30; ++mission) {
    StarSet stars = kept.count(mission) ? kept.at(mission) : 0;
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(fmt::format("mission {}, the {} star", mission, names[k]));
      std::string path = fmt::format("/Canvas/Missions/Mission{}/Stars/{}", mission, names[k]);
      EXPECT_EQ(starShown(scene, path), stars & kStarKinds[static_cast<std::size_t>(k)].bit ? kStarEarnedNow : kStarNotYet);
    }
  }
}

}  // namespace
}  // namespace bs::test
