// Aim assist, fire-on-target, the HUD's size and the layout editor in a shipped mission, through the input router
// as a finger meets them; and the assist's arithmetic as a table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/autoplay/fight.h"
#include "app/autoplay/mission_pilot.h"
#include "app/autoplay/route.h"
#include "app/type_list.h"
#include "app/window/aim_assist.h"
#include "app/window/input_router.h"
#include "combat/feedback.h"
#include "combat/shooting.h"
#include "flow/progress_keys.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/scene/first_person.h"
#include "platform/store/memory_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

// Checks how touch turns into aiming, firing and screen layout, first as plain arithmetic on
// assistedLook and onTarget, then in a loaded mission. There a fixture starts the GamePlay scene
// on an in-memory store, and the tests feed pointer events to the router, step the engine, and
// read the result from the shared input(), the laid-out UI or engine.controls(). The combat tests
// first let the autoplay bot find a soldier, then aim by writing the look directly. The layout
// tests walk the pause menu by taps, so a tap depends on the screen opened before it.
float lengthOf(Vec2 v) { return std::hypot(v.x, v.y); }

// The reach is the soldier's radius plus 2.5: 3.5 for radius 1, and 2.7 for radius 0.2, which
// leaves the last row's 2.8 outside. Within it the speed is 1 - 0.6 * (1 - distance / reach), so
// 0.7 at 1.75. The bend is 0.3 of the look's length but stops at the middle: a look of 5 would
// bend by 1.5, yet gets 0.1.
TEST(AimAssistMath, TheLookSlowsOverASoldierBendsTowardsItAndFollowsItsDrift) {
  struct Case {
    const char* what;
    Vec2 look, offset;
    float radius;
    Vec2 drift, expected;
  };
  // The usual tuning: 2.5° beyond the soldier's radius, 0.4 of the speed over its middle, 0.3 of the look's
  // length bent towards it, half its drift followed.
  const Case cases[] = {
      {"far off the soldier: as the finger asked", {1, 0}, {10, 0}, 1, {}, {1, 0}},
      {"just outside the reach: as asked", {1, 1}, {3.5f, 0}, 1, {0.3f, 0}, {1, 1}},
      {"over its middle: 0.4 of the speed", {2, 0}, {0, 0}, 1, {}, {0.8f, 0}},
      {"half way out: 0.7 of the speed, 0.3 of the look bent up to it", {1, 0}, {0, 1.75f}, 1, {}, {0.7f, 0.3f}},
      {"the bend never carries past the middle", {0, 5}, {0.1f, 0}, 1, {}, {0.1f, 5 * (1 - 0.6f * (1 - 0.1f / 3.5f))}},
      {"a resting thumb follows half the drift over the middle", {0, 0}, {0, 0}, 1, {0.2f, -0.4f}, {0.1f, -0.2f}},
      {"a resting thumb off the soldier does not bend", {0, 0}, {1, 1}, 1, {}, {0, 0}},
      {"a smaller, farther soldier has a smaller reach", {1, 0}, {2.8f, 0}, 0.2f, {}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 got = assistedLook(c.look, {c.offset, c.radius}, c.drift);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
  }
  // The distance is measured round, not per axis: (0.6, 0.6) is 0.85 from the middle and inside
  // radius 1, while (0.8, 0.8) is 1.13 away and outside, though both its parts are below 1.
  EXPECT_TRUE(onTarget({{0.6f, 0.6f}, 1}));
  EXPECT_FALSE(onTarget({{0.8f, 0.8f}, 1}));
}

// The same size as the canvas's reference, so canvas measures such as the 24 margin or the 88
// button compare directly with pixels.
constexpr Vec2 kScreen{1280, 720};
constexpr float kDt = 1.0f / 60.0f;

class TouchInMission : public ::testing::Test {
 protected:
  // The order matters: types are registered before the content is installed, and the level number
  // is stored before the scene that depends on it loads. The closing frames let the mission settle
  // until the router reports play.
  void SetUp() override {
    bs::log().clear();
    input() = PlayerInput{};
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
    router.setScreen(kScreen);
    store.writeInt(keys::kLevelNumber, 1);  // mission 2: no intro
    ASSERT_TRUE(engine.loadNow("GamePlay")) << testing::PrintToString(bs::log().lines());
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_TRUE(router.inPlay());
  }
  // input() outlives the fixture, so a held button or leftover look would reach the next test.
  void TearDown() override { input() = PlayerInput{}; }
  // The router ticks first so that the engine's step already sees this frame's touches.
  void frame() {
    router.tick();
    engine.frame(kDt);
  }
  // Looked up afresh on each call; the scene must hold a FirstPersonBody, as the loaded mission
  // does.
  Transform& head() {
    FirstPersonBody* body = engine.scene()->firstComponent<FirstPersonBody>([](FirstPersonBody&) { return true; });
    return body->head->transform();
  }
  // The middle of the top-most element at `path` as a finger sees it, in pixels from the top-left.
  Vec2 middleOf(const std::string& path) {
    // Layout rectangles count y from the bottom and fingers from the top, hence the flip: a
    // rectangle from 100 to 200 has its middle at 720 - 150 = 570.
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen, router.mirrored()))
      if (e.object->path() == path) return {(e.rect.x0 + e.rect.x1) / 2, kScreen.y - (e.rect.y0 + e.rect.y1) / 2};
    // This marks the test failed but does not stop it, so the caller carries on with the empty
    // position.
    ADD_FAILURE() << path << " is not on show";
    return {};
  }
  // Down and up fall before the same frame; that frame then lets the press take effect before the
  // next lookup of an element.
  void tap(const std::string& path) {
    Vec2 at = middleOf(path);
    router.pointerDown(7, at);
    router.pointerUp(7, at);
    frame();
  }
  // Lets the sure-handed bot walk the mission until a woken soldier stands in sight within 30° of the crosshair.
  EnemyMultiShooter* aSoldierInSight() {
    autoplay::MissionPilot pilot(*autoplay::MissionPilot::style("perfect"));
    // At most 7200 steps, two minutes of mission time; after that the result is null, which
    // callers must check.
    for (int i = 0; i < 60 * 120; ++i) {
      pilot.tick(engine);
      engine.frame(kDt);
      for (const Ref<EnemyMultiShooter>& s : autoplay::soldiersIn(*autoplay::activeMission(*engine.scene()))) {
        if (!autoplay::standing(*s) || !autoplay::inSight(*engine.scene(), head().position(), *s)) continue;
        // Drops the bot's last movement and look, so the test starts from a player at rest.
        input() = PlayerInput{};
        return s.get();
      }
    }
    return nullptr;
  }
  // Turns the view straight onto the soldier's middle, as the bot would.
  void aimAt(const EnemyMultiShooter& soldier) {
    // Turns in repeated steps because the soldier may move meanwhile. Only the engine is stepped,
    // not the router, but the mission does run on for 40 frames.
    for (int i = 0; i < 40; ++i) {
      input().look = autoplay::aimDrag(head(), autoplay::aimPoint(soldier), 10.0f);
      engine.frame(kDt);
    }
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
  InputRouter router{engine, input()};
};

TEST_F(TouchInMission, ADragOverASoldierTurnsSlowerWithTheAssistAndAsAskedWithout) {
  EnemyMultiShooter* soldier = aSoldierInSight();
  ASSERT_NE(soldier, nullptr);
  for (bool assist : {false, true}) {
    SCOPED_TRACE(assist ? "aim assist on" : "aim assist off");
    engine.controls().aimAssist = assist;
    aimAt(*soldier);
    router.releaseAll();
    // The drag must be the only source of look, so whatever the aiming left behind is cleared
    // first.
    input().look = {};
    // A thumb on the right half drags 6 pixels to the right: 1.25° unassisted.
    router.pointerDown(3, {1000, 300});
    router.pointerMove(3, {1006, 300});
    float asked = 6 * router.dragDegreesPerScreen / kScreen.y;
    // Over the middle the usual tuning gives 0.4 of the speed, 0.5° of 1.25°; the bound of 0.75°
    // leaves room for an aim slightly off. The length is compared because the bend can add a
    // vertical part.
    if (assist) EXPECT_LT(lengthOf(input().look), 0.6f * asked) << "slowed over the soldier";
    else EXPECT_NEAR(input().look.x, asked, 1e-4f);
    router.pointerUp(3, {1006, 300});
    input().look = {};
  }
}

TEST_F(TouchInMission, FireOnTargetPressesTheFireButtonAtTheWeaponsCadenceWhileTheAimRestsOnASoldier) {
  EnemyMultiShooter* soldier = aSoldierInSight();
  ASSERT_NE(soldier, nullptr);
  Button* fire = nullptr;
  for (const UiElement& e : layoutUi(*engine.scene(), kScreen))
    if (e.object->name() == "Fire" && e.object->get<Button>()) fire = e.object->get<Button>().get();
  ASSERT_NE(fire, nullptr);
  // The seconds between shots while the button is held; it must be above zero because the shot
  // limit below divides by it.
  float cadence = heldCadence(*fire);
  ASSERT_GT(cadence, 0.0f);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "fire-on-target on" : "fire-on-target off");
    engine.controls().fireOnTarget = on;
    aimAt(*soldier);
    if (!autoplay::standing(*soldier)) GTEST_SKIP() << "the soldier fell before the aim was on it";
    // The shot counter is static and keeps its total from earlier, so only the difference counts.
    int32_t before = Feedback::shots;
    double from = engine.clock().time;
    for (int i = 0; i < 30; ++i) {  // half a second
      // The aim is renewed before each step to stay on a moving soldier, and frame() is used so
      // that the router ticks too.
      input().look = autoplay::aimDrag(head(), autoplay::aimPoint(*soldier), 10.0f);
      frame();
    }
    int32_t shots = Feedback::shots - before;
    if (!on) {
      EXPECT_EQ(shots, 0);
      continue;
    }
    double seconds = engine.clock().time - from;
    EXPECT_GE(shots, 1);
    // One shot may come at once, then one per full cadence: with a cadence of 0.2, half a second
    // allows 2 + 1 = 3.
    EXPECT_LE(shots, static_cast<int>(seconds / cadence) + 1) << "no quicker than the weapon's own pace";
  }
}

TEST_F(TouchInMission, TheHudSizeScalesTheLabelsFromTheirCorners) {
  auto rectOf = [&](const std::string& path) {
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen))
      if (e.object->path() == path) return e.rect;
    return Rect{};
  };
  Rect time = rectOf("/Canvas/TimeLabel"), health = rectOf("/Canvas/HealthHud");
  engine.controls().hudScale = 1.5f;
  // The new scale is read from the layout only after a frame has run with it.
  frame();
  Rect bigger = rectOf("/Canvas/TimeLabel");
  EXPECT_NEAR(bigger.width(), time.width() * 1.5f, 0.5f);
  // The margin grows with the label: 24 becomes 36, so the left edge is at 36 and the top edge at
  // 720 - 36 = 684, counted from the bottom.
  EXPECT_NEAR(bigger.x0, 24 * 1.5f, 0.5f) << "from its corner, with its margin";
  EXPECT_NEAR(bigger.y1, kScreen.y - 24 * 1.5f, 0.5f);
  Rect healthBigger = rectOf("/Canvas/HealthHud");
  EXPECT_LE(healthBigger.y1, bigger.y0 + 0.5f) << "the health stays clear below the time, as before";
  EXPECT_NEAR(healthBigger.height(), health.height() * 1.5f, 0.5f);
  engine.controls().hudScale = 1.0f;
  frame();
  // Exact equality shows that the scale is applied to the original size and does not build up from
  // one change to the next.
  EXPECT_EQ(rectOf("/Canvas/TimeLabel"), time);
}

TEST_F(TouchInMission, AFireButtonDraggedAndResizedInTheEditorIsWhereTheFingerLeftIt) {
  const std::string fire = "/Canvas/FireControls/Set0/Fire";
  // Taken before pausing, since it is the reference for the editor's handle and for the final
  // place.
  Vec2 was = middleOf(fire);
  tap("/PauseMenu/PauseButton");
  frame();
  tap("/PauseMenu/PauseScreen/Options");
  tap("/PauseMenu/Options/Panel/More");
  tap("/PauseMenu/Options/Touch/EditLayout");
  const std::string handle = "/PauseMenu/Options/Layout/Fire";
  Vec2 at = middleOf(handle);
  EXPECT_NEAR(at.x, was.x, 1) << "the editor shows the fire button where the mission has it";
  EXPECT_NEAR(at.y, was.y, 1);
  // Dragged by its middle 500 pixels left and 200 up, then made three tenths larger with +.
  router.pointerDown(1, at);
  for (int i = 1; i <= 10; ++i) router.pointerMove(1, at + Vec2{-50.0f * i, -20.0f * i});
  router.pointerUp(1, at + Vec2{-500, -200});
  // The place is kept as fractions of the screen, y from the top, so it is multiplied back to
  // pixels: a centre at x 600 is stored as 600 / 1280 = 0.469.
  const LayoutPlace& place = engine.controls().layout[kLayoutFire];
  ASSERT_TRUE(place.moved);
  EXPECT_NEAR(place.centre.x * kScreen.x, was.x - 500, 2);
  EXPECT_NEAR(place.centre.y * kScreen.y, was.y - 200, 2);
  // The drag left Fire as the chosen part, so the size button acts on it, a tenth per tap: 1.0 to
  // 1.3.
  for (int i = 0; i < 3; ++i) tap("/PauseMenu/Options/Layout/Larger");
  EXPECT_EQ(engine.scene()->find("/PauseMenu/Options/Layout/Size")->get<Text>()->text, "FIRE 130%");
  EXPECT_NEAR(engine.controls().layout[kLayoutFire].scale, 1.3f, 1e-5f);
  EXPECT_NEAR(engine.controls().layout[kLayoutFire].centre.x * kScreen.x, was.x - 500, 2) << "resized where it stands";
  tap("/PauseMenu/Options/Layout/Done");
  tap("/PauseMenu/Options/Touch/Back");
  tap("/PauseMenu/Options/Panel/Back");
  tap("/PauseMenu/PauseScreen/Resume");
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_TRUE(router.inPlay());
  // In play the button stands where the finger left it, larger, and a finger there presses it.
  Vec2 moved = middleOf(fire);
  EXPECT_NEAR(moved.x, was.x - 500, 2);
  EXPECT_NEAR(moved.y, was.y - 200, 2);
  router.pointerDown(4, moved);
  // Read while the finger is still down, and checked for null before its path is used.
  ASSERT_NE(router.pressedButton(), nullptr);
  EXPECT_EQ(router.pressedButton()->gameObject().path(), fire);
  router.pointerUp(4, moved);
  EXPECT_EQ(engine.scene()->find(fire)->transform().localScale().x, engine.controls().layout[kLayoutFire].scale);
  // Where it stood before, a finger walks instead (the joystick's area is the left half only).
  router.pointerDown(5, was);
  EXPECT_EQ(router.pressedButton(), nullptr);
  router.pointerUp(5, was);
}

TEST_F(TouchInMission, NoPartShrinksBelowAThumbNorGrowsPastTwiceItsSize) {
  tap("/PauseMenu/PauseButton");
  frame();
  tap("/PauseMenu/PauseScreen/Options");
  tap("/PauseMenu/Options/Panel/More");
  tap("/PauseMenu/Options/Touch/EditLayout");
  // The pause button, 88 of the HUD's 720 high: 44 CSS pixels of a phone's 390 are 81 of them.
  Vec2 pause = middleOf("/PauseMenu/Options/Layout/Pause");
  // Touching the handle chooses the pause button as the part that the size buttons change.
  router.pointerDown(1, pause);
  router.pointerUp(1, pause);
  // Ten tenths would take the scale from 1 to 0, so the limit has to stop it. At 0.9 the button
  // would be 79.2 high, under 81, so in tenths it stays at 1.0.
  for (int i = 0; i < 10; ++i) tap("/PauseMenu/Options/Layout/Smaller");
  float smallest = engine.controls().layout[kLayoutPause].scale;
  EXPECT_GE(88 * smallest, 81.0f);
  EXPECT_LT(88 * (smallest - 0.1f), 81.0f) << "as small as a thumb allows, in tenths";
  // Twenty taps ask for more than the maximum, so the scale must end exactly on it.
  for (int i = 0; i < 20; ++i) tap("/PauseMenu/Options/Layout/Larger");
  EXPECT_FLOAT_EQ(engine.controls().layout[kLayoutPause].scale, kMaxLayoutScale);
  // Written smaller by hand, the file's value still lays it out a thumb wide.
  engine.controls().layout[kLayoutPause].scale = kMinLayoutScale;
  tap("/PauseMenu/Options/Layout/Done");
  frame();
  // Checks the button's transform rather than the setting, which still holds the small value: the
  // scale in use must be at least 81 / 88, about 0.92.
  EXPECT_GE(engine.scene()->find("/PauseMenu/PauseButton")->transform().localScale().y * 88, 81.0f);
}

TEST_F(TouchInMission, ResetPutsEveryPartBackAndTheJoystickAreaMovesWithTheLayout) {
  // Centred at pixel (960, 360), so the touch at x 900 falls in the moved area and the one at x
  // 200 does not.
  engine.controls().layout[kLayoutJoystick] = {true, {0.75f, 0.5f}, 1.0f};
  // A thumb on the right half now holds the joystick; one on the left half looks.
  router.pointerDown(1, {900, 500});
  EXPECT_TRUE(router.joystickActive());
  router.pointerUp(1, {900, 500});
  router.pointerDown(2, {200, 500});
  EXPECT_FALSE(router.joystickActive());
  router.pointerUp(2, {200, 500});
  // A second moved part, so that Reset has more than the joystick to put back.
  engine.controls().layout[kLayoutFire] = {true, {0.3f, 0.3f}, 1.5f};
  tap("/PauseMenu/PauseButton");
  frame();
  tap("/PauseMenu/PauseScreen/Options");
  tap("/PauseMenu/Options/Panel/More");
  tap("/PauseMenu/Options/Touch/EditLayout");
  tap("/PauseMenu/Options/Layout/Reset");
  for (const LayoutPlace& p : engine.controls().layout) EXPECT_FALSE(p.moved);
}

}  // namespace
}  // namespace bs::test
