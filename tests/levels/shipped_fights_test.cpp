// Fights in the shipped missions, with the real content and physics: beam shots among the soldiers' own
// projectiles, one projectile through a row of hit zones, a soldier shot dead before its zone wakes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay/fight.h"
#include "combat/enemy_shooter.h"
#include "levels_fixture.h"
#include "missions/soldier_active.h"
#include "platform/physics/scene/colliders.h"

namespace bs::test {
namespace {

const MissionSlot kMissionTwo{2, "GamePlay", 1};
const MissionSlot kMissionTwelve{12, "GamePlay2", 4};

class ShippedFights : public ::testing::Test, public ShippedGame {
 protected:
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine.frame(kDt);
  }
  GameObject& at(const std::string& path) {
    Ref<GameObject> o = scene().find(path);
    if (!o) throw std::runtime_error("nothing at " + path);
    return *o;
  }
  // The player stands in the middle of the zone, which wakes it in the next physics step.
  void walkInto(const GameObject& zone) {
    at("/Player").transform().setPosition(zone.transform().position());
    run(0.1f);
  }
  std::vector<GameObject*> rootsNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* root : scene().roots())
      if (root->name() == name && !root->destroyed()) out.push_back(root);
    return out;
  }
};

// The shooters' projectiles fly on the layer that beam rays pass through: a soldier's beam shot, fired together
// with its projectile, ends on what it is aimed at and not on the projectile a metre ahead of the gun.
TEST_F(ShippedFights, ASoldiersBeamShotPassesItsOwnProjectile) {
  startMission(kMissionTwo);
  walkInto(at("/Missions/Mission2/Lane1/SoldierActive"));
  std::vector<Ref<EnemyMultiShooter>> squad = autoplay::soldiersIn(at("/Missions/Mission2/Lane1"));
  ASSERT_EQ(squad.size(), 4u);
  ASSERT_TRUE(std::all_of(squad.begin(), squad.end(), [](auto& s) { return s->enabled(); })) << "the squad woke";
  run(1.1f);  // the first projectile and beam shot, 1 s after waking

  // The projectiles of the volley are a metre or two out of the guns when the beams look for what they strike.
  std::vector<GameObject*> hits = rootsNamed("beam_hit");
  EXPECT_EQ(hits.size(), squad.size()) << "each beam shot met something";
  int onThePlayer = 0;
  for (GameObject* hit : hits) {
    Vec3 spot = hit->transform().position();
    float nearest = 1e9f;
    for (const Ref<EnemyMultiShooter>& s : squad) nearest = std::min(nearest, length(spot - s->transform().position()));
    EXPECT_FALSE(nearest > 0.2f && nearest < 2.5f) << "a beam shot ended on its projectile, " << nearest << " m out";
    onThePlayer += length(spot - at("/Player").transform().position()) < 1.0f;
  }
  EXPECT_GE(onThePlayer, 3) << "the beams reach the player they are aimed at";
}

}  // namespace
}  // namespace bs::test
