// The player's health: 2 points per enemy projectile that strikes the body, the label and the bar (never below 0),
// death at exactly 0 decided by the life-time death count "cont", play frozen under the continue offer, the continue
// paid for with a rewarded video from the ad stand-in (which reaches conti through PlayerHealth.PH) or granted at
// once without an ad service, and the 2 s after a continue in which hits do nothing.
#include "combat_fixture.h"
#include "flow/progress_keys.h"
#include "missions/timescript.h"
#include "platform/ads/local_ads.h"

namespace bs::test {
namespace {

// Strikes the player with real rigid-body projectiles and reads the result from the label, the bar
// and the store. Each test must fill `me` with player() before it calls play(), because barScale()
// reads through it.
class PlayerHealthTest : public CombatTest {
 protected:
  // An enemy projectile fired at the body from 3 units ahead, at 120 units a second.
  Ref<GameObject> enemyShot(const std::string& tag = "enebullet", bool trigger = false) {
    // The reference is to the map's own slot, so the template made on first use is stored there
    // and later shots with the same tag reuse it.
    GameObject*& t = projectiles[tag];
    if (!t) t = &projectileTemplate(tag);
    // Set on every call, since the template is shared: after a shot that asked for a trigger, the
    // next ordinary one would otherwise fly through the body.
    t->get<SphereCollider>()->isTrigger = trigger;
    // Half a turn about the up axis points its forward at -z, from z = 3 back towards the body at
    // the origin, and the force below follows that forward.
    GameObject& p = scene().instantiate(*t, {0, 1, 3}, Quat::axisAngle(Vec3::up(), 180));
    p.get<Rigidbody>()->addForce(p.transform().forward() * 6000.0f);
    return p;
  }
  // `n` enemy projectiles, each given the time to strike.
  void struck(int n) {
    for (int i = 0; i < n; ++i) {
      enemyShot();
      // Three frames of 0.02 s at 120 units a second cover 7.2 units, more than the 3 to the body,
      // so each projectile has struck before the next is made.
      step(3);
    }
  }
  float barScale() const { return me.bar->transform().localScale().x; }

  Player me;
};

TEST_F(PlayerHealthTest, ItStartsFullAndEachEnemyProjectileCostsTwoAndIsSpent) {
  me = player();
  play();
  EXPECT_EQ(me.label->text, "Health:100");
  EXPECT_FLOAT_EQ(barScale(), 1.0f);
  EXPECT_EQ(PlayerHealth::PH.get(), me.health);

  Ref<GameObject> shot = enemyShot();
  step(3);
  EXPECT_FALSE(shot.alive());
  EXPECT_EQ(me.label->text, "Health:98");
  EXPECT_FLOAT_EQ(barScale(), 0.98f);
  EXPECT_EQ(logged("health"), 1);
}

TEST_F(PlayerHealthTest, OtherTagsAndProjectilesThatOnlyPassThroughChangeNothing) {
  me = player();
  play();
  Ref<GameObject> bullet = enemyShot("Bullet");
  step(3);
  EXPECT_TRUE(bullet.alive()) << "a collision, but not with an enemy projectile";
  Ref<GameObject> ghost = enemyShot("enebullet", true);
  step(3);
  ASSERT_TRUE(ghost.alive());
  // Having passed z = -1 it must have crossed the body, so the unchanged health is not just a
  // projectile still on its way.
  EXPECT_LT(ghost->transform().position().z, -1.0f) << "it went through without a collision";
  EXPECT_EQ(me.health->Playerhealth, 100);
  EXPECT_EQ(logged("health"), 0);
}

// The count after the death decides, and an odd one gets the offer: 0 becomes 1 and offers, 1
// becomes 2 and ends the run, 2 becomes 3 and offers, 7 becomes 8 and ends it.
struct DeathCase {
  int32_t contBefore;
  bool continueOffered;
  friend std::ostream& operator<<(std::ostream& os, const DeathCase& c) { return os << "cont " << c.contBefore; }
};

class Death : public PlayerHealthTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Death, TheFiftiethEnemyProjectileEndsTheRunOrOffersTheContinueByTheDeathCount) {
  const DeathCase& c = GetParam();
  store.writeInt(keys::kCont, c.contBefore);
  me = player();
  play();
  engine.setMasterVolume(c.continueOffered ? 1.0f : 0.0f);  // so that the outcome's volume shows

  struck(49);
  EXPECT_EQ(me.label->text, "Health:2");
  EXPECT_FLOAT_EQ(barScale(), 0.02f);
  EXPECT_EQ(store.readInt(keys::kCont), c.contBefore) << "no death yet";

  struck(1);
  EXPECT_EQ(me.label->text, "Health:0");
  EXPECT_FLOAT_EQ(barScale(), 0.0f);
  EXPECT_EQ(store.readInt(keys::kCont), c.contBefore + 1);
  EXPECT_EQ(logged("health"), 50);
  EXPECT_EQ(me.panel->activeSelf(), c.continueOffered);
  if (c.continueOffered) {
    EXPECT_EQ(engine.masterVolume(), 0.0f);
    EXPECT_EQ(engine.timeScale(), 0.0f) << "play waits under the offer";
    EXPECT_TRUE(loads.empty());
  } else {
    EXPECT_EQ(engine.masterVolume(), 1.0f);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(loads, std::vector<std::string>{"GameOver"});
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, Death,
                         ::testing::Values(DeathCase{0, true}, DeathCase{1, false}, DeathCase{2, true},
                                           DeathCase{7, false}));

TEST_F(PlayerHealthTest, TwoDeathsOnAnEmptyStoreOfferTheContinueThenEndTheRun) {
  me = player();
  setAds(std::make_unique<LocalAds>());
  play();
  struck(50);
  EXPECT_TRUE(me.panel->activeSelf());
  EXPECT_EQ(store.readInt(keys::kCont), 1);
  press(*me.rewardButton);
  run(5.2f);
  ASSERT_EQ(me.label->text, "Health:100");
  run(PlayerHealth::kShieldSeconds);
  struck(50);
  EXPECT_EQ(loads, std::vector<std::string>{"GameOver"});
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_EQ(store.readInt(keys::kCont), 2);
}

// Under the offer nothing moves that game time moves: the shots in flight, the soldiers' fire, the countdown. The
// video counts its own time, and the continue sets play going again.
TEST_F(PlayerHealthTest, TheContinueOfferFreezesPlayUntilTheVideosContinueRestoresFullHealth) {
  me = player();
  auto& clock = add<timescript>(object("Countdown"), "timescript");
  clock.text = &label("TimeLabel");
  setAds(std::make_unique<LocalAds>());
  play();
  EXPECT_EQ(me.takeWords->text, "WATCH A VIDEO");
  struck(50);
  ASSERT_TRUE(me.panel->activeSelf());
  const std::string timeShown = clock.text->text;

  Ref<GameObject> inFlight = enemyShot();
  run(3.0f);
  EXPECT_TRUE(inFlight.alive()) << "the shot stands still in the air";
  EXPECT_EQ(me.health->Playerhealth, 0);
  EXPECT_EQ(me.label->text, "Health:0");
  EXPECT_EQ(clock.text->text, timeShown) << "the countdown waits";
  EXPECT_EQ(store.readInt(keys::kCont), 1);

  press(*me.rewardButton);
  EXPECT_EQ(alive(kAdPanelName), 1) << "the video shows";
  EXPECT_TRUE(me.panel->activeSelf()) << "the panel stays up while it runs";
  run(4.8f);
  EXPECT_EQ(me.label->text, "Health:0");
  EXPECT_EQ(engine.timeScale(), 0.0f);
  run(0.4f);
  EXPECT_EQ(me.label->text, "Health:100");
  EXPECT_FLOAT_EQ(barScale(), 1.0f);
  EXPECT_FALSE(me.panel->activeSelf());
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_EQ(engine.timeScale(), 1.0f) << "play goes on";
  EXPECT_EQ(alive(kAdPanelName), 0);
  EXPECT_EQ(store.readInt(keys::kCont), 1) << "the continue does not count";
  run(0.5f);
  EXPECT_NE(clock.text->text, timeShown) << "the countdown runs again";
}

TEST_F(PlayerHealthTest, WithoutAnAdServiceTakingTheContinueGrantsItAtOnceWithSound) {
  me = player();
  play();
  EXPECT_EQ(me.takeWords->text, "CONTINUE") << "no video is promised";
  struck(50);
  ASSERT_TRUE(me.panel->activeSelf());
  press(*me.rewardButton);
  EXPECT_FALSE(me.panel->activeSelf());
  EXPECT_EQ(me.label->text, "Health:100");
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  run(PlayerHealth::kOfferSeconds + 1);
  EXPECT_TRUE(loads.empty()) << "nothing is counting down any more";
}

// For 2 s of play after a continue hits are spent on the player without a scratch, and the HUD says so; a pause
// holds those seconds.
TEST_F(PlayerHealthTest, AfterAContinueHitsDoNothingForTwoSecondsOfPlayShownOnTheHud) {
  me = player();
  play();
  EXPECT_FALSE(me.shield->gameObject().activeSelf());
  struck(50);
  press(*me.rewardButton);
  EXPECT_TRUE(me.shield->gameObject().activeSelf());
  EXPECT_EQ(me.shield->text, "PROTECTED 2s");
  Ref<GameObject> shot = enemyShot();
  step(3);
  EXPECT_FALSE(shot.alive()) << "the shot is spent";
  EXPECT_EQ(me.label->text, "Health:100");
  EXPECT_EQ(logged("health"), 50) << "no hit counted";
  run(1.0f);
  EXPECT_EQ(me.shield->text, "PROTECTED 1s");
  engine.setTimeScale(0.0f);  // paused
  run(5.0f);
  engine.setTimeScale(1.0f);
  EXPECT_TRUE(me.shield->gameObject().activeSelf());
  struck(1);
  EXPECT_EQ(me.label->text, "Health:100");
  run(1.0f);
  EXPECT_FALSE(me.shield->gameObject().activeSelf());
  struck(1);
  EXPECT_EQ(me.label->text, "Health:98");
}

// The offer does not stand for ever: the player can decline it, or leave it for 10 seconds of play, and the run
// ends as the next death would end it.
TEST_F(PlayerHealthTest, DecliningTheContinueEndsTheRunAsTheNextDeathWould) {
  me = player();
  play();
  struck(50);
  ASSERT_TRUE(me.panel->activeSelf());
  press(*me.declineButton);
  EXPECT_EQ(loads, std::vector<std::string>{"GameOver"});
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(store.readInt(keys::kCont), 1) << "the death was counted once";
}

// The game stands still under the offer, so its seconds are the frame's own, as the window, the driver and a
// replay give them.
TEST_F(PlayerHealthTest, AnOfferLeftUnansweredShowsItsSecondsAndEndsTheRunAfterTen) {
  me = player();
  play();
  struck(50);
  EXPECT_EQ(me.seconds->text, "10");
  run(2.5f);
  EXPECT_EQ(me.seconds->text, "8") << "the seconds left, rounded up";
  run(7.4f, 1.0f / 30);
  EXPECT_EQ(me.seconds->text, "1");
  EXPECT_TRUE(loads.empty());
  run(0.2f);
  EXPECT_EQ(loads, std::vector<std::string>{"GameOver"});
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_EQ(engine.timeScale(), 1.0f) << "the game-over screen runs at normal speed";
}

TEST_F(PlayerHealthTest, AVideoUnderWayKeepsTheOfferOpenPastItsTenSecondsUntilItReports) {
  me = player();
  setAds(std::make_unique<LocalAds>());
  play();
  struck(50);
  run(8.0f);
  press(*me.rewardButton);  // the video takes 5 s
  // Pressed at 8 seconds, the video ends at 13. This stops at 12, past the offer's ten, and the
  // following 1.2 goes on to 13.2, after the reward.
  run(4.0f);
  EXPECT_TRUE(loads.empty()) << "12 s after the death, the video still running";
  run(1.2f);
  EXPECT_EQ(me.label->text, "Health:100");
  EXPECT_FALSE(me.panel->activeSelf());
  run(10.0f);
  EXPECT_TRUE(loads.empty()) << "the continue taken, nothing is counting down";
}

TEST_F(PlayerHealthTest, TheRewardReachesTheHealthOfTheRunningSceneAndOnlyForTheContinuesIdentifier) {
  me = player();
  // Anything below 100 would do; it makes a wrongly granted reward visible.
  me.health->Playerhealth = 40;
  play();
  PlayerHealth::rewardCompleted(3);
  EXPECT_EQ(me.health->Playerhealth, 40) << "another reward";

  // The next gameplay scene's health takes PH over.
  engine.newScene("GamePlay2", 1);
  scene().beginBuild();
  Player next = player();
  next.health->Playerhealth = 60;
  play();
  EXPECT_EQ(PlayerHealth::PH.get(), next.health);
  // The call is static and names no player, so it can only find the right health through PH, which
  // the new scene's component took when it started.
  PlayerHealth::rewardCompleted(PlayerHealth::kContinueReward);
  EXPECT_EQ(next.health->Playerhealth, 100);
  EXPECT_EQ(next.label->text, "Health:100");
}

TEST_F(PlayerHealthTest, AStartingHealthOfZeroDiesAtStartUp) {
  me = player();
  // No projectile is fired in this test, so the check for 0 must also run when the component
  // starts and not only on a hit.
  me.health->Playerhealth = 0;
  play();
  EXPECT_TRUE(me.panel->activeSelf());
  EXPECT_EQ(store.readInt(keys::kCont), 1);
}

// The value passes 0 and goes on down, as the rules of a death at exactly 0 want; the screen shows 0 and an empty bar.
TEST_F(PlayerHealthTest, AnOddStartingHealthPassesZeroAndCannotDieAndIsNeverShownBelowZero) {
  me = player();
  me.health->Playerhealth = 3;
  play();
  struck(3);
  EXPECT_EQ(me.health->Playerhealth, -3);
  EXPECT_EQ(me.label->text, "Health:0");
  EXPECT_FLOAT_EQ(barScale(), 0.0f);
  EXPECT_EQ(store.readInt(keys::kCont), 0);
  EXPECT_FALSE(me.panel->activeSelf());
  PlayerHealth::rewardCompleted(PlayerHealth::kContinueReward);
  EXPECT_EQ(me.label->text, "Health:100");
}

}  // namespace
}  // namespace bs::test
