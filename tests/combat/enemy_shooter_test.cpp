// Enemy soldiers: the firing rhythm from the moment a zone wakes them, hit points lost by projectile tag, death at
// exactly 0 with the kill counted and the counters rewritten, the reveal of `final` by class, and the kill count
// that only the first class clears. Every hit is a real projectile entering the gun's trigger.
#include "combat_fixture.h"

namespace bs::test {
namespace {

using EnemyShooterTest = CombatTest;

// Each time in `times` falls on the first frame at or after its due time.
void expectOnSchedule(const std::vector<double>& times, const std::vector<double>& due, const char* what) {
  // The sizes must match before the loop indexes both lists by the same i. A failed ASSERT returns
  // from this helper only, so the calling test carries on with its other checks.
  ASSERT_EQ(times.size(), due.size()) << what;
  for (std::size_t i = 0; i < due.size(); ++i) {
    // The window is one frame wide with a little slack for rounding: a shot due at 4.0 may come
    // from 4.0 up to 4.0 + kDt, and a frame early or two frames late fails.
    EXPECT_GE(times[i] + 1e-6, due[i]) << what << " " << i;
    EXPECT_LT(times[i], due[i] + CombatTest::kDt + 1e-6) << what << " " << i;
  }
}

TEST_F(EnemyShooterTest, AWokenShooterFiresAProjectileAndABeamShotOneSecondLaterThenEveryTwo) {
  Soldier s = soldier("EnemyMultiShooter4");
  play();
  run(3.0f);
  EXPECT_TRUE(spawns.empty()) << "a dormant soldier fires nothing";

  s.shooter->setEnabled(true);
  step();  // it starts in this frame
  // Read after the step, so this is the time of the frame in which the soldier started; the due
  // times below count from it.
  const double woke = engine.clock().time;
  // Six seconds take in the shots due at 1, 3 and 5 and stop short of the one at 7.
  run(6.0f);

  const std::vector<double> due = {woke + 1, woke + 3, woke + 5};
  expectOnSchedule(spawnTimes("enebullet"), due, "projectile");
  expectOnSchedule(spawnTimes("Shot1"), due, "beam shot");
  expectOnSchedule(spawnTimes("Wave"), due, "muzzle ring");
  std::vector<double> fireClips;
  for (const Animation::Played& p : s.animation->played())
    if (p.clip == "Standing_Fire_One_Shot") fireClips.push_back(p.time);
  expectOnSchedule(fireClips, due, "firing clip");
  EXPECT_EQ(s.gun->get<AudioSource>()->playCount(), 3);
}

TEST_F(EnemyShooterTest, ItsShotsLeaveTheMuzzleAlongItsAimWithItsBeamLook) {
  Soldier s = soldier("EnemyMultiShooter");
  // Set before play to a value that can be recognised on the spawned beam further down.
  s.gun->get<BeamParam>()->Scale = 3;
  play();
  s.shooter->setEnabled(true);
  run(1.0f);
  // The first shot is due one second after the start and may fall a frame late. These extra frames
  // cover that and let the force become velocity, while the second shot is still almost two
  // seconds off.
  step(3);
  ASSERT_EQ(spawnsOf("enebullet"), 1);

  GameObject* shot = nullptr;
  GameObject* beam = nullptr;
  GameObject* ring = nullptr;
  scene().forEachObject([&](GameObject& o) {
    if (o.name() == "enebullet") shot = &o;
    if (o.name() == "Shot1") beam = &o;
    if (o.name() == "Wave") ring = &o;
  });
  // A name that was not found leaves its pointer null, so the test has to stop here before the
  // components are read.
  ASSERT_TRUE(shot && beam && ring);
  // 6000 on a mass of 1 for one step: 120 units a second towards -z, where the soldier faces.
  EXPECT_NEAR(shot->get<Rigidbody>()->velocity().z, -120.0f, 1e-3f);
  EXPECT_NEAR(shot->get<Rigidbody>()->velocity().x, 0.0f, 1e-3f);
  EXPECT_EQ(beam->get<BeamParam>()->BeamColor, (Color{1, 0.2f, 0.1f, 1}));
  EXPECT_EQ(beam->get<BeamParam>()->Scale, 3.0f);
  EXPECT_EQ(ring->get<BeamWave>()->col, (Color{1, 0.2f, 0.1f, 1}));
  Vec3 ringScale = ring->transform().localScale();
  EXPECT_FLOAT_EQ(ringScale.x, 0.5f) << "a quarter of the template's 2";
  EXPECT_FLOAT_EQ(ringScale.z, 0.5f);
}

struct HitCase {
  const char* name;
  std::vector<std::string> hits;
  // Runs parallel to `hits`: entry i is what is left after hit i. It needs an entry for each hit
  // and at least one in all, since the surviving branch reads back().
  std::vector<int32_t> enemyAfter;
  bool dies;
  friend std::ostream& operator<<(std::ostream& os, const HitCase& c) { return os << c.name; }
};

class HitSequence : public CombatTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitSequence, HitPointsFallByTagAndOnlyExactlyZeroKills) {
  const HitCase& c = GetParam();
  Soldier s = soldier("EnemyMultiShooter3");
  play();
  s.shooter->setEnabled(true);
  // The start in this frame sets the 100 hit points. Without it the soldier would still hold the
  // scene's 0, and a first "Bullet" would leave -20.
  step();
  ASSERT_EQ(s.shooter->Enemy, 100);

  for (std::size_t i = 0; i < c.hits.size(); ++i) {
    // Held as a Ref because the hit destroys the projectile, and alive() must still be answerable
    // afterwards.
    Ref<GameObject> projectile = shoot(c.hits[i]);
    run(0.4f);
    EXPECT_FALSE(projectile.alive()) << "spent on the soldier, hit " << i;
    EXPECT_EQ(s.shooter->Enemy, c.enemyAfter[i]) << "after hit " << i;
  }

  // Taken after the hits, since the soldier fires while it is being hit: five hits take 2 s, and
  // its first shot comes after 1 s.
  const int shotsSoFar = spawnsOf("enebullet");
  if (c.dies) {
    EXPECT_EQ(logged("Hit"), 1);
    EXPECT_EQ(kills::killcount, 1);
    EXPECT_EQ(kills::score, 50);
    EXPECT_EQ(killLabel->text, "1");
    EXPECT_EQ(scoreLabel->text, "50");
    EXPECT_EQ(s.animation->lastClip(), "Dead_2");
    // Long enough for two firing intervals and for the body's three seconds, so both checks below
    // mean something.
    run(4.0f);
    EXPECT_EQ(spawnsOf("enebullet"), shotsSoFar) << "the dead fire no more";
    EXPECT_EQ(alive("Soldier"), 0);
  } else {
    EXPECT_EQ(logged("Hit"), 0);
    EXPECT_EQ(kills::killcount, 0);
    EXPECT_EQ(killLabel->text, "") << "the labels change only on a death";
    // From -5 this goes to -105, further from 0, so the soldier can no longer die by hits.
    hit("Bullet5");
    EXPECT_EQ(s.shooter->Enemy, c.enemyAfter.back() - 100) << "no later hit lands on 0";
    EXPECT_EQ(logged("Hit"), 0);
    run(4.0f);
    EXPECT_GT(spawnsOf("enebullet"), shotsSoFar) << "it keeps firing";
    EXPECT_EQ(alive("Soldier"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, HitSequence,
    ::testing::Values(HitCase{"FiveBullet", {"Bullet", "Bullet", "Bullet", "Bullet", "Bullet"}, {80, 60, 40, 20, 0}, true},
                      HitCase{"FourBullet2", {"Bullet2", "Bullet2", "Bullet2", "Bullet2"}, {75, 50, 25, 0}, true},
                      HitCase{"TwoBullet3", {"Bullet3", "Bullet3"}, {50, 0}, true},
                      HitCase{"TwoBullet4", {"Bullet4", "Bullet4"}, {50, 0}, true},
                      HitCase{"OneBullet5", {"Bullet5"}, {0}, true},
                      HitCase{"FourBulletThenBullet2", {"Bullet", "Bullet", "Bullet", "Bullet", "Bullet2"},
                              {80, 60, 40, 20, -5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyShooterTest, WhatIsNotAPlayerProjectilePassesThroughUnharmedAndDoesNoHarm) {
  Soldier s = soldier("EnemyMultiShooter");
  play();
  s.shooter->setEnabled(true);
  step();
  // "bullet", "Bullet0" and "BulletX" are near misses: they would do harm if tags were matched
  // without regard to case or by prefix alone.
  for (const char* tag : {"enebullet", "Untagged", "Player", "bullet", "Bullet0", "BulletX"}) {
    SCOPED_TRACE(tag);
    ASSERT_FALSE(isPlayerProjectile(tag)) << "no weapon fires it";
    Ref<GameObject> projectile = shoot(tag);
    run(0.4f);
    EXPECT_TRUE(projectile.alive());
    EXPECT_GT(projectile->transform().position().z, 11.0f) << "through the hit zone";
    EXPECT_EQ(s.shooter->Enemy, 100);
  }
}

TEST_F(EnemyShooterTest, TheDeadTakeHitsForThreeSecondsWithoutDyingAgainThenTheBodyGoes) {
  Soldier s = soldier("EnemyMultiShooter5");
  play();
  s.shooter->setEnabled(true);
  step();
  shoot("Bullet5");
  double died = -1;
  // Stepping frame by frame pins the death to its own frame, from which the three seconds are
  // measured. If no hit lands within 50 frames, `died` stays -1 and the assertion stops the test.
  for (int i = 0; i < 50 && died < 0; ++i) {
    step();
    if (s.shooter->Enemy == 0) died = engine.clock().time;
  }
  ASSERT_GT(died, 0);

  for (const char* tag : {"Bullet", "Bullet3"}) {
    Ref<GameObject> projectile = shoot(tag);
    run(0.4f);
    EXPECT_FALSE(projectile.alive()) << tag << " is spent on the dead soldier";
  }
  // 0 - 20 - 50 = -70: the later hits still subtract, but never land on 0 again, so there is no
  // second death.
  EXPECT_EQ(s.shooter->Enemy, -70);
  EXPECT_EQ(kills::killcount, 1);
  EXPECT_EQ(kills::score, 50);
  EXPECT_EQ(logged("Hit"), 1);
  EXPECT_EQ(s.animation->playCount("Dead_2"), 1);

  while (engine.clock().time < died + 2.9) step();
  EXPECT_EQ(alive("Soldier"), 1);
  while (engine.clock().time < died + 3.0 + kDt) step();
  EXPECT_EQ(alive("Soldier"), 0);
  EXPECT_EQ(alive("Gun"), 0) << "the gun is part of the body";
}

TEST_F(EnemyShooterTest, ADormantSoldierTakesHitsFromTheScenesHitPointsAndWakesWithAHundred) {
  // The two stand 3 units apart so that a shot down one lane does not strike the other.
  Soldier first = soldier("EnemyMultiShooter6", {0, 0, 10});
  first.shooter->Enemy = 40;
  Soldier second = soldier("EnemyMultiShooter6", {3, 0, 10});
  play();

  // 40 falls to 20 and then to 0, with the shooter still disabled.
  hit("Bullet");
  hit("Bullet");
  EXPECT_EQ(first.shooter->Enemy, 0);
  EXPECT_EQ(logged("Hit"), 1) << "it dies without ever having started";
  EXPECT_EQ(kills::killcount, 1);

  // The second took the scene's default of 0 hit points: a hit takes it below 0, the wake restores 100.
  shoot("Bullet", {3.3f, 1.2f, 0});
  run(0.4f);
  EXPECT_EQ(second.shooter->Enemy, -20);
  second.shooter->setEnabled(true);
  step();
  EXPECT_EQ(second.shooter->Enemy, 100);
}

struct RevealCase {
  ShooterRow row;
  // The score just before the kill, which itself adds 50 before the threshold is compared.
  int32_t scoreBefore;
  bool revealed;
  friend std::ostream& operator<<(std::ostream& os, const RevealCase& c) {
    return os << c.row.name << " from " << c.scoreBefore;
  }
};

class Reveal : public CombatTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(Reveal, AKillThatBringsTheScoreToTheClassThresholdRevealsFinal) {
  const RevealCase& c = GetParam();
  Soldier s = soldier(std::string(c.row.name));
  GameObject& final = object("Final", nullptr, false);
  s.shooter->final = &final;
  play();
  s.shooter->setEnabled(true);
  step();
  // Set after the start and before the hit, so the one kill alone decides whether the threshold is
  // reached.
  kills::score = c.scoreBefore;
  hit("Bullet5");
  EXPECT_EQ(kills::score, c.scoreBefore + 50);
  EXPECT_EQ(final.activeSelf(), c.revealed);
}

std::vector<RevealCase> revealCases() {
  std::vector<RevealCase> out;
  // For a threshold of 200 the rows start from 150 (reaches 200, revealed), 100 (reaches 150, not
  // revealed) and 450 (reaches 500, revealed), which shows that the comparison is "at least" and
  // not "exactly".
  for (const ShooterRow& row : kShooters) {
    out.push_back({row, row.revealScore - 50, true});
    out.push_back({row, row.revealScore - 100, false});
    out.push_back({row, row.revealScore + 250, true});
    out.push_back({row, 150, row.revealScore <= 200});  // only the first class reveals at 200
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Classes, Reveal, ::testing::ValuesIn(revealCases()));

class KillCountKept : public CombatTest, public ::testing::WithParamInterface<ShooterRow> {};

TEST_P(KillCountKept, NoClassTouchesTheCountsWhenItWakes) {
  const ShooterRow& row = GetParam();
  Soldier s = soldier(std::string(row.name));
  play();
  // Values other than 0, set while the soldier is still dormant, so that a reset on waking would
  // show.
  kills::killcount = 7;
  kills::score = 300;
  s.shooter->setEnabled(true);
  step();
  EXPECT_EQ(kills::killcount, 7);
  EXPECT_EQ(kills::score, 300);
  // One "Bullet5" takes all 100 hit points. The kill adds to the totals kept above, 7 + 1 and 300
  // + 50, and the labels are rewritten from them.
  hit("Bullet5");
  EXPECT_EQ(killLabel->text, "8");
  EXPECT_EQ(scoreLabel->text, "350");
}

INSTANTIATE_TEST_SUITE_P(Classes, KillCountKept, ::testing::ValuesIn(kShooters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyShooterTest, ASoldierWithoutItsBodyStillStopsFiringButItsKillIsNotCounted) {
  Soldier s = soldier("EnemyMultiShooter7");
  s.gun->transform().setParent(nullptr, true);  // the gun stands on its own
  s.shooter->enemy = nullptr;
  play();
  s.shooter->setEnabled(true);
  // Takes in the shot at one second but not the one at three, so just one beam shot has been
  // stopped before the hit.
  run(1.5f);  // the first beam shot ends at the missing body's clip
  hit("Bullet5");
  EXPECT_EQ(s.shooter->Enemy, 0);
  const int shots = spawnsOf("enebullet");
  run(4.0f);
  EXPECT_EQ(spawnsOf("enebullet"), shots);
  // The hit points are already 0 when the missing body stops the death; the count and the log line
  // would come after that point, so neither happens.
  EXPECT_EQ(kills::killcount, 0);
  EXPECT_EQ(logged("Hit"), 0);
  expectedStops = 2;  // the beam shot and the death, each at the missing body
}

}  // namespace
}  // namespace bs::test
