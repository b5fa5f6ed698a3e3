// The front-end screens as they ship: every button a player can see can be touched, each mission button starts
// its own mission, and each weapon's select button picks that weapon and its fire controls.
#include <gtest/gtest.h>

#include <memory>

#include "app/type_list.h"
#include "combat/enemy_shooter.h"
#include "combat/shooting.h"
#include "flow/garage.h"
#include "flow/level.h"
#include "flow/mission_setup.h"
#include "flow/progress_keys.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/layout.h"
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
  }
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
  // Buttons on show whose centre a touch does not reach (covered by something else, or off the screen).
  std::vector<std::string> untouchableButtons() const {
    std::vector<std::string> out;
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen)) {
      Ref<Button> b = e.object->get<Button>();
      if (!b) continue;
      Vec2 centre{(e.rect.x0 + e.rect.x1) / 2 / kScreen.x, 1 - (e.rect.y0 + e.rect.y1) / 2 / kScreen.y};
      bool onScreen = e.rect.x0 >= 0 && e.rect.y0 >= 0 && e.rect.x1 <= kScreen.x && e.rect.y1 <= kScreen.y;
      if (!onScreen || tapAt(*engine.scene(), centre, kScreen).button != b.get()) out.push_back(e.object->path());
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
};

TEST_F(ShippedScreens, EveryButtonOnShowCanBeTouched) {
  store.writeInt(keys::kRateUs, 1);  // no rating prompt: the mission buttons are in view
  const std::pair<const char*, std::size_t> screens[] = {
      {"MainMenu", 9}, {"GameComplete", 4}, {"GameOver", 5}, {"LevelSelection", 31}, {"Garage", 4}};
  for (const auto& [name, buttons] : screens) {
    SCOPED_TRACE(name);
    open(name);
    EXPECT_EQ(buttonsOnShow(), buttons);
    EXPECT_EQ(untouchableButtons(), std::vector<std::string>{});
  }
  // Every weapon page, with its own arrows.
  Garage& shown = component<Garage>("/Garage");
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("garage page " + std::to_string(k));
    shown.type().method("right" + std::to_string(k))->call(shown, 0);
    EXPECT_EQ(untouchableButtons(), std::vector<std::string>{});
    EXPECT_EQ(buttonsOnShow(), k == 4 ? 5u : 6u) << "back, free cash, buy, select and the arrows";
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

TEST_F(ShippedScreens, EachSelectButtonPicksItsWeaponAndItsFireControls) {
  open("GamePlay");
  Ingamegarage& setup = component<Ingamegarage>("/Setup");
  std::vector<std::string> weapons, controls;
  for (const Ref<GameObject>& w : setup.levels) weapons.push_back(w->name());
  for (const Ref<GameObject>& c : setup.btn) controls.push_back(c->name());
  open("Garage");
  Garage& garage = component<Garage>("/Garage");
  for (int k = 0; k <= 4; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    Button& select = component<Button>("/Canvas/Page" + std::to_string(k) + "/Select" + std::to_string(k));
    ASSERT_EQ(select.onClick.size(), 2u);
    EXPECT_EQ(select.onClick[0].method->name, "btn_start") << "the controls are stored before the load is scheduled";
    EXPECT_EQ(select.onClick[1].method->name, "level_start");
    EXPECT_EQ(weapons.at(select.onClick[1].argument), "Weapon" + std::to_string(k));
    EXPECT_EQ(controls.at(select.onClick[0].argument), "Set" + std::to_string(k));
    EXPECT_EQ(select.interactable, k == 0);
    if (k >= 1) {
      EXPECT_EQ((garage.*Garage::kSlots[k].select).get(), &select);
      Button& buy = *garage.buy[k - 1]->get<Button>();
      EXPECT_EQ(buy.onClick[0].method->name, "purchase" + std::to_string(k));
    }
  }
}

// Each garage page says how many hits of its weapon down a soldier: the number the damage table gives for the
// projectile that weapon fires in a mission, not one typed into the page.
TEST_F(ShippedScreens, TheGaragePagesSayTheHitsTheDamageTableGives) {
  open("Garage");
  Garage& garage = component<Garage>("/Garage");
  std::vector<std::string> said;
  for (int slot = 0; slot <= 3; ++slot) {
    if (slot > 0) garage.type().method("right" + std::to_string(slot))->call(garage, 0);
    engine.frame(1.0f / 60.0f);  // the page shown writes its line
    said.push_back(component<Text>("/Canvas/Page" + std::to_string(slot) + "/Stats").text);
  }
  open("GamePlay");
  for (int slot = 0; slot <= 3; ++slot) {
    SCOPED_TRACE("weapon " + std::to_string(slot));
    Shooting& gun = component<Shooting>("/Player/Head/Weapons/Weapon" + std::to_string(slot) + "/Muzzle");
    std::optional<int32_t> damage = damageOf(gun.bullet.root().tag());
    ASSERT_TRUE(damage);
    int hits = 0;
    for (int32_t left = EnemyMultiShooter::kHitPoints; left > 0; left -= *damage) ++hits;
    EXPECT_EQ(said[slot].substr(0, said[slot].find(' ')), std::to_string(hits)) << said[slot];
  }
}

}  // namespace
}  // namespace bs::test
