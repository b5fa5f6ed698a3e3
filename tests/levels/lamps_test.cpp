// The base's lamps as a player walking its route sees them: each hangs on a wall, so that at dusk the only disc
// in the sky is the sun (a lamp hung in the open over an area read as a second sun beside it).
#include <gtest/gtest.h>

#include <functional>

#include "app/autoplay/route.h"
#include "levels_fixture.h"
#include "platform/physics/scene/colliders.h"
#include "platform/render/light.h"

namespace bs::test {
namespace {

class Lamps : public ShippedGame, public ::testing::Test {};

// What the eye cannot see through: everything but the zones, goals and door zones ("Ignore Raycast").
const uint32_t kSolids = physics::withoutLayer(physics::kAllLayers, 2);

// From every point of every mission's route where the player's eye sees a lamp, the line through it meets a wall
// within 2 m behind it: the lamp shows against the wall, never against the sky.
TEST_F(Lamps, EveryLampShowsAgainstAWallFromEveryPointOfTheRoute) {
  int lamps = 0;
  for (const MissionSlot& m : allMissions()) {
    startMission(m);
    GameObject& missionGroup = group(m.mission);
    std::vector<const Light*> found;
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
      if (o.name() == "Lamp")
        if (Ref<Light> l = o.get<Light>()) found.push_back(l.get());
      for (const GameObject* child : o.transform().children()) collect(*child);
    };
    collect(missionGroup);
    lamps += static_cast<int>(found.size());
    float eye = at("/Player/Head").transform().position().y - at("/Player").transform().position().y;
    for (Vec3 point : autoplay::routeOf(missionGroup))
      for (const Light* lamp : found) {
        Vec3 from = point + Vec3{0, eye, 0}, to = lamp->transform().position();
        RaycastHit hit;
        if (raycast(scene(), from, to - from, hit, distance(from, to) - 0.2f, kSolids)) continue;  // out of sight
        Vec3 past = to + normalized(to - from) * 0.2f;  // out of the lamp's own glass
        bool behind = raycast(scene(), past, to - from, hit, 2.0f, kSolids);
        EXPECT_TRUE(behind) << lamp->gameObject().path() << " seen from (" << point.x << ", " << point.z
                            << ") of mission " << m.mission
                            << " hangs against the sky";
      }
  }
  EXPECT_GE(lamps, 6) << "the base's missions each light their areas";
}

}  // namespace
}  // namespace bs::test
