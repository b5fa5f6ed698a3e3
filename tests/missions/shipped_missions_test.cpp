// The gameplay scenes as they ship: each mission's index picks its group, the player starts at the mission's
// point, and fighting along the mission's route reaches the goal, which shows once the soldiers are down.
#include <gtest/gtest.h>

#include <memory>

#include "app/autoplay/mission_pilot.h"
#include "app/type_list.h"
#include "combat/player_health.h"
#include "flow/progress_keys.h"
#include "missions/kills.h"
#include "missions/mission_tally.h"
#include "missions/position.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/store/memory_store.h"

namespace bs::test {
namespace {

// Where each mission lives: the scene its level-selection button loads and the index it passes.
struct ShippedMission {
  int mission;
  const char* scene;
  int32_t index;
};

std::vector<ShippedMission> shippedMissions() {
  std::vector<ShippedMission> out;
  for (int m = 1; m <= 7; ++m) out.push_back({m, "GamePlay", m - 1});
  for (int m = 8; m <= 20; ++m) out.push_back({m, "GamePlay2", m - 8});
  for (int m = 21; m <= 30; ++m) out.push_back({m, "GamePlay", m - 14});
  return out;
}

const PlacementRow* placementOf(int mission) {
  for (const PlacementRow& row : kPlacements)
    if (row.mission == mission) return &row;
  return nullptr;
}

class ShippedMissions : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 50.0f;
  void SetUp() override {
    bs::log().clear();
    kills::reset();
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }
  void TearDown() override { input().move = {}; }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine.frame(kDt);
  }
  std::vector<std::string> activeGroups() const {
    std::vector<std::string> out;
    for (GameObject* g : engine.scene()->find("/Missions")->transform().children())
      if (g->activeSelf()) out.push_back(g->name());
    return out;
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
};

TEST_F(ShippedMissions, EachMissionStartsAtItsPointAndItsGoalIsReachedAlongItsRouteThroughTheSoldiers) {
  for (const ShippedMission& m : shippedMissions()) {
    SCOPED_TRACE("mission " + std::to_string(m.mission));
    store = MemoryStore();
    store.writeInt(keys::kLevelNumber, m.index);
    input().move = {};
    ASSERT_TRUE(engine.loadNow(m.scene));
    engine.frame(kDt);
    EXPECT_EQ(activeGroups(), std::vector<std::string>{"Mission" + std::to_string(m.mission)});

    GameObject& player = *engine.scene()->find("/Player");
    if (m.mission == 1) {
      run(29.0f);
      EXPECT_FALSE(player.activeSelf()) << "the intro is still running";
      run(1.5f);
    }
    ASSERT_TRUE(player.activeSelf());
    Vec3 at = player.transform().position();
    const PlacementRow* row = placementOf(m.mission);
    Vec3 start = row ? row->start : Vec3{0, -9, 0};  // missions 11 and 15 start where the scene puts the player
    EXPECT_EQ(at.x, start.x);
    EXPECT_EQ(at.z, start.z);
    EXPECT_NEAR(at.y, start.y, 0.1f) << "standing on the ground under the start";

    // The player fights but cannot fall: an odd health never lands on 0 in steps of 2, so no death writes "cont".
    engine.scene()->forEachObject([](GameObject& o) {
      if (Ref<PlayerHealth> h = o.get<PlayerHealth>()) h->Playerhealth = 100001;
    });
    autoplay::MissionPilot walker;
    for (int i = 0; i < 6000 && engine.scene()->name() != "GameComplete"; ++i) {
      walker.tick(engine);
      engine.frame(kDt);
    }
    EXPECT_EQ(engine.scene()->name(), "GameComplete");
    std::map<std::string, int32_t> written(store.values().begin(), store.values().end());
    EXPECT_GT(kills::score, 0) << "the goal showed for the soldiers' score";
    std::map<std::string, int32_t> expected{{keys::kLevelNumber, m.index}, {keys::kTotalScore, kills::score}};
    if (m.mission < 30) expected[keys::levelKey(m.mission + 1)] = m.mission + 1;
    // Its stars, kept under its own key: health to spare here, so at least that one.
    EXPECT_EQ(MissionTally::won.mission, m.mission);
    EXPECT_NE(MissionTally::won.stars & 0b010, 0) << "the health star";
    expected[keys::starsKey(m.mission)] = MissionTally::won.stars;
    EXPECT_EQ(written, expected);
    for (const std::string& line : bs::log().take()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
  }
}

TEST_F(ShippedMissions, MissionTwentyTakesItsDoorAway) {
  store.writeInt(keys::kLevelNumber, 12);
  ASSERT_TRUE(engine.loadNow("GamePlay2"));
  // Gone as the mission starts, before its first picture.
  EXPECT_FALSE(engine.scene()->find("/Missions/Mission20/Door")->activeSelf());
}

}  // namespace
}  // namespace bs::test
