// The HUD over a shipped mission tells the player what happened: hits, kills and wounds, with real projectiles in
// the real content. The player stands eight metres before mission 2's first squad, looking at it.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/enemy_shooter.h"
#include "combat/feedback.h"
#include "levels_fixture.h"
#include "missions/hud.h"
#include "missions/kills.h"
#include "missions/objective.h"
#include "platform/physics/scene/colliders.h"

namespace bs::test {
namespace {

const MissionSlot kMissionTwo{2, "GamePlay", 1};
constexpr char kSoldier[] = "/Missions/Mission2/Area1/Squad1/Soldier1";

class HudOverAMission : public ::testing::Test, public ShippedGame {
 protected:
  void SetUp() override {
    startMission(kMissionTwo);
    Vec3 gun = at(std::string(kSoldier) + "/Gun").transform().position();
    at("/Player").transform().setPosition({gun.x, -279.49f, gun.z - 8.0f});
    run(0.1f);
  }
  bool shown(const std::string& path) { return at("/Canvas/Hud/" + path).activeSelf(); }
  AudioSource& sound(const std::string& name) { return *at("/Canvas/Hud/" + name).get<AudioSource>(); }
  // A pistol shot at the soldier, from a metre before it.
  void shootSoldier() {
    Vec3 to = at(std::string(kSoldier) + "/Gun").transform().position();
    Vec3 from = to + Vec3{0, 0, -1.5f};
    std::string why;
    GameObject& copy = scene().instantiate(*content->templates().forReference("bullet", why), from, {});
    copy.get<Rigidbody>()->addForce(Vec3{0, 0, 1} * 2000.0f);
  }
  EnemyMultiShooter& soldier() { return *at(std::string(kSoldier) + "/Gun").get<EnemyMultiShooter>(); }
};

TEST_F(HudOverAMission, AHitShowsTheMarkerAndTicksThenTheMarkerGoes) {
  ASSERT_FALSE(shown("HitMarker"));
  int ticks = sound("HitSound").playCount();
  shootSoldier();
  run(0.1f);
  ASSERT_EQ(soldier().Enemy, EnemyMultiShooter::kHitPoints - 20) << "the shot struck";
  EXPECT_TRUE(shown("HitMarker"));
  EXPECT_FALSE(shown("KillMarker"));
  EXPECT_EQ(sound("HitSound").playCount(), ticks + 1);
  run(Hud::kHitMarkerSeconds + 0.1f);
  EXPECT_FALSE(shown("HitMarker"));
}

TEST_F(HudOverAMission, AKillShowsItsOwnMarkerSoundAndThePointsBesideTheScore) {
  soldier().Enemy = 20;  // one pistol shot from down
  int ticks = sound("HitSound").playCount(), killTicks = sound("KillSound").playCount();
  shootSoldier();
  run(0.1f);
  ASSERT_EQ(kills::killcount, 1);
  EXPECT_TRUE(shown("KillMarker"));
  EXPECT_FALSE(shown("HitMarker"));
  EXPECT_EQ(sound("KillSound").playCount(), killTicks + 1);
  EXPECT_EQ(sound("HitSound").playCount(), ticks);
  EXPECT_TRUE(shown("KillPoints"));
  EXPECT_EQ(at("/Canvas/Hud/KillPoints").get<Text>()->text, "+" + std::to_string(kills::kPointsPerKill));
  // A shot into the falling body counts for nothing.
  shootSoldier();
  run(Hud::kKillMarkerSeconds + 0.1f);
  EXPECT_FALSE(shown("KillMarker"));
  EXPECT_FALSE(shown("HitMarker"));
}

TEST_F(HudOverAMission, EveryShotOpensTheCrosshairWhichClosesAgain) {
  RectTransform& up = *at("/Canvas/Hud/Crosshair/Up").get<RectTransform>();
  EXPECT_FLOAT_EQ(up.anchoredPosition.y, Hud::kCrosshairGap);
  EXPECT_FLOAT_EQ(up.anchoredPosition.x, 0.0f) << "at the middle of the view";
  Button& fire = *at("/Canvas/FireControls/Set0/Fire").get<Button>();
  fire.press();
  fire.press();
  engine.frame(kDt);
  EXPECT_GT(up.anchoredPosition.y, Hud::kCrosshairGap + Hud::kSpreadPerShot);
  run(1.0f);
  EXPECT_FLOAT_EQ(up.anchoredPosition.y, Hud::kCrosshairGap);
}

TEST_F(HudOverAMission, LowHealthFramesTheView) {
  PlayerHealth& health = *at("/Player").get<PlayerHealth>();
  run(0.1f);
  EXPECT_FALSE(shown("LowHealth"));
  health.Playerhealth = Hud::kLowHealth;
  run(0.1f);
  EXPECT_TRUE(shown("LowHealth"));
}

TEST_F(HudOverAMission, TheObjectiveMarkSaysWhatItPointsAtAndHowFarInWholeMetres) {
  EXPECT_TRUE(shown("GoalMarker")) << "from the first frame of control";
  EXPECT_EQ(Objective::label(Objective::Kind::WayOut, 14.7f), "GOAL 14 m");
  EXPECT_EQ(Objective::label(Objective::Kind::Walk, 3.2f), "DOOR 3 m");
  EXPECT_EQ(Objective::label(Objective::Kind::Squad, 20.0f), "SQUAD 20 m");
}

// Where a shot that came back along a way came from, for a view looking along +z, and where the arc's
// middle then stands around the crosshair: ahead above it, behind below it, the sides beside it.
TEST_F(HudOverAMission, AWoundsBearingPutsItsArcOnTheSideItCameFrom) {
  GameObject& view = scene().create("View");
  struct Case {
    Vec3 at;
    float bearing;
    Vec2 middle;  // of the arc, in reference pixels from the middle of the view
  };
  const float r = Hud::kArcRadius;
  const Case cases[] = {{{0, 0, 1}, 0, {0, r}},
                        {{1, 0, 0}, 90, {r, 0}},
                        {{-1, 0, 0}, -90, {-r, 0}},
                        {{0, 0, -1}, 180, {0, -r}},
                        {{1, 0, 1}, 45, {r * 0.70710678f, r * 0.70710678f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "a shot from " << c.at.x << " " << c.at.z);
    float bearing = Hud::bearingOf(view.transform(), c.at);
    EXPECT_NEAR(std::fabs(bearing) == 180.0f ? 180.0f : bearing, c.bearing, 0.01f);
    Vec2 middle = Hud::arcPieceAt(bearing, 6, 13);
    EXPECT_NEAR(middle.x, c.middle.x, 0.01f);
    EXPECT_NEAR(middle.y, c.middle.y, 0.01f);
    // The ends lie half the arc's span either side, at the same distance from the middle of the view.
    Vec2 first = Hud::arcPieceAt(bearing, 0, 13), last = Hud::arcPieceAt(bearing, 12, 13);
    EXPECT_NEAR(std::hypot(first.x, first.y), r, 0.01f);
    EXPECT_NEAR(std::acos((first.x * last.x + first.y * last.y) / (r * r)) * 57.2957795f, Hud::kArcSpan, 0.05f);
  }
}

TEST_F(HudOverAMission, AWoundShowsItsArcWithThePainSoundThenTheArcGoes) {
  ASSERT_FALSE(shown("DamageArc"));
  int pains = sound("PainSound").playCount();
  Feedback::wound(at("/Player/Head").transform().forward() * -1.0f);  // from behind
  run(0.1f);
  EXPECT_TRUE(shown("DamageArc"));
  EXPECT_EQ(sound("PainSound").playCount(), pains + 1);
  EXPECT_LT(at("/Canvas/Hud/DamageArc/Dot6").get<RectTransform>()->anchoredPosition.y, -Hud::kArcRadius + 0.5f);
  run(Hud::kArcSeconds);
  EXPECT_FALSE(shown("DamageArc"));
}

}  // namespace
}  // namespace bs::test
