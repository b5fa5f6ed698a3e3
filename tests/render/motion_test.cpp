// Clips drawn as motions: guns kick and sway, soldiers flinch, fall and sink, the coded door sinks open, all about
// the right point of the right object, frozen while the game is paused, and only in the picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/render/motion.h"
#include "picture.h"
#include "platform/anim/animation.h"
#include "platform/engine.h"
#include "platform/render/primitive_renderer.h"

namespace bs::test {
namespace {

using render::FrameMotions;
using render::Mat4;

// The point goes in with w = 1 so that the matrix's translation counts. The resulting w is dropped
// without a divide, which suits matrices made of moves, turns and scales but not a projection.
Vec3 apply(const Mat4& m, Vec3 p) {
  render::Vec4 r = m * render::Vec4{p.x, p.y, p.z, 1};
  return {r.x, r.y, r.z};
}
// Builds the matrix from the transform as it stands at the call. It serves both as the input to
// FrameMotions::apply and as the expected result, so whether it is read before or after a test
// moves a transform matters.
Mat4 placed(const GameObject& o) {
  const Transform& t = o.transform();
  return render::trs(t.position(), t.rotation(), t.lossyScale());
}
void expectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what) {
  EXPECT_LE(distance(a, b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}
// The tolerance is absolute and the same for the translation and the axes; the index in the
// message tells which of the 16 entries is off.
void expectSameMatrix(const Mat4& a, const Mat4& b, const std::string& what) {
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << what << " [" << i << "]";
}

class MotionTest : public ::testing::Test {
 protected:
  // The scene is made in the constructor, not in SetUp, because SoldierTest creates its objects in
  // member initialisers, which run after this body but before SetUp.
  MotionTest() { engine.newScene("Motion"); }
  // Looked up afresh at each call, since several tests replace the scene with newScene halfway
  // through.
  Scene& scene() { return *engine.scene(); }
  GameObject& object(const std::string& name, GameObject* parent = nullptr) { return scene().create(name, parent); }
  // An object standing at (5, 0, 3) and facing +x, so that its own axes are not the world's.
  GameObject& turned(const std::string& name) {
    GameObject& o = object(name);
    o.transform().setPosition({5, 0, 3});
    // A quarter turn about up takes the object's +z to the world's +x, so the muzzle point (0,
    // 0.05, 0.6) rests at (5.6, 0.05, 3). A motion applied along world axes by mistake would then
    // fail the forward checks.
    o.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    return o;
  }
  // Where a point of `o`'s frame is drawn at game time `now`.
  Vec3 drawn(const GameObject& o, Vec3 local, double now) {
    // A new FrameMotions is begun for the asked moment, so a test can look at any time ahead
    // without running frames or moving the engine's clock.
    FrameMotions motions;
    motions.begin(scene(), now);
    return apply(motions.apply(o, placed(o)), local);
  }
  // Goes through the game's own transform, which motions leave alone, so it stays the reference
  // point while a clip plays.
  Vec3 rest(const GameObject& o, Vec3 local) { return o.transform().transformPoint(local); }
  // Game time, not real time. Read after play() with no frame in between, it is the moment the
  // clip started, and the tests add their offsets to it.
  double now() const { return engine.clock().time; }

  Engine engine;
};

// What one point of an object does at a moment of its clip, against where it stands in the game.
struct Moment {
  const char* clip;
  const char* what;
  double seconds;  // after the play
  Vec3 point;      // in the object's frame
  // rest, drawn, the object's forward and up in the world
  std::function<bool(Vec3, Vec3, Vec3, Vec3)> holds;
};

float along(Vec3 from, Vec3 to, Vec3 axis) { return dot(to - from, axis); }

TEST_F(MotionTest, EachClipMovesItsObjectAsItsMotionSaysAtTheStartThePeakAndTheEnd) {
  auto atRest = [](Vec3 r, Vec3 d, Vec3, Vec3) { return distance(r, d) < 1e-4f; };
  // The grip and the feet are the object's origin, which a pure turn about that origin leaves in
  // place. Probing them beside the muzzle or head tells a turn from a shift of the whole object.
  const Vec3 grip{0, 0, 0}, muzzle{0, 0.05f, 0.6f}, head{0, 1.75f, 0}, feet{0, 0, 0};
  const Moment moments[] = {
      {"Take 001", "a shot starts from rest", 0.0, muzzle, atRest},
      {"Take 001", "the part kicks back and up", 0.045, muzzle,
       [](Vec3 r, Vec3 d, Vec3 f, Vec3 u) {
         // Bounded on both sides, so a motion that is missing, reversed or far too large fails
         // alike.
         return along(r, d, f) < -0.04f && along(r, d, f) > -0.15f && along(r, d, u) > 0.01f && along(r, d, u) < 0.05f;
       }},
      {"Take 001", "the grip kicks as far as the muzzle, so the parts stay together", 0.045, grip,
       [](Vec3 r, Vec3 d, Vec3 f, Vec3) { return along(r, d, f) < -0.04f; }},
      {"Take 001", "the part is back at rest after the shot", 0.5, muzzle, atRest},
      {"SMG_fire1shot", "the muzzle rises", 0.045, muzzle,
       [](Vec3 r, Vec3 d, Vec3, Vec3 u) { return along(r, d, u) > 0.03f && along(r, d, u) < 0.12f; }},
      {"SMG_fire1shot", "about the grip", 0.045, grip, atRest},
      {"SMG_fire1shot", "and settles", 0.5, muzzle, atRest},
      {"SMG_idle", "the held gun sways a little", 0.6, muzzle,
       [](Vec3 r, Vec3 d, Vec3, Vec3) { return distance(r, d) > 0.002f && distance(r, d) < 0.03f; }},
      {"SMGToSniper", "the gun dips out of the way", 0.45, muzzle,
       [](Vec3 r, Vec3 d, Vec3, Vec3 u) { return along(r, d, u) < -0.2f; }},
      {"SMGToSniper", "and comes back", 1.0, muzzle, atRest},
      {"SniperToSMG", "the gun dips on the way back too", 0.45, muzzle,
       [](Vec3 r, Vec3 d, Vec3, Vec3 u) { return along(r, d, u) < -0.2f; }},
      {"SniperToSMG", "and comes back", 1.0, muzzle, atRest},
      {"Standing_Fire_One_Shot", "a firing soldier flinches back", 0.1, head,
       [](Vec3 r, Vec3 d, Vec3 f, Vec3) { return along(r, d, f) < -0.08f && along(r, d, f) > -0.4f; }},
      {"Standing_Fire_One_Shot", "with his feet where they were", 0.1, feet,
       [](Vec3 r, Vec3 d, Vec3, Vec3) { return distance(r, d) < 0.05f; }},
      {"Standing_Fire_One_Shot", "and stands again", 0.5, head, atRest},
      {"Dead_2", "a dead soldier has not moved yet at the shot", 0.0, head, atRest},
      {"Dead_2", "he is falling backwards", 0.35, head,
       [](Vec3 r, Vec3 d, Vec3 f, Vec3 u) { return along(r, d, f) < -0.2f && along(r, d, u) < 0.0f; }},
      {"Dead_2", "he lies behind his feet on the floor", 1.2, head,
       [](Vec3 r, Vec3 d, Vec3 f, Vec3 u) {
         // The head rests 1.75 above the feet, so stepping down by that much gives the feet: (5,
         // 1.75, 3) becomes (5, 0, 3).
         Vec3 feetAt = r - u * 1.75f;
         // He faces +x and falls the other way, so his head must end between x = 2.7 and x = 3.5,
         // no more than 0.6 above the floor.
         return along(feetAt, d, f) < -1.5f && along(feetAt, d, f) > -2.3f && along(feetAt, d, u) < 0.6f &&
                along(feetAt, d, u) > 0.0f;
       }},
      {"Dead_2", "and long after he is still down, sunk into the ground", 60.0, head,
       [](Vec3 r, Vec3 d, Vec3 f, Vec3 u) {
         // Measured from the feet again, so that a negative height means below the floor and not
         // merely below where his head was.
         Vec3 feetAt = r - u * 1.75f;
         return along(feetAt, d, f) < -1.5f && along(feetAt, d, u) < 0.0f;
       }},
      {"Run_Forward_Weapon", "a running soldier bobs up", 0.175, feet,
       [](Vec3 r, Vec3 d, Vec3, Vec3 u) { return along(r, d, u) > 0.03f && along(r, d, u) < 0.15f; }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(std::string(m.clip) + ": " + m.what);
    // A new scene for each row keeps the object and clip of the row before out of this one.
    engine.newScene("Motion");
    GameObject& o = turned("Player");
    Animation& animation = o.add<Animation>();
    animation.play(m.clip);
    Vec3 r = rest(o, m.point), d = drawn(o, m.point, now() + m.seconds);
    // The directions come from the object's transform, so the conditions in the table hold
    // whichever way it faces.
    EXPECT_TRUE(m.holds(r, d, o.transform().forward(), o.transform().up()))
        << "rest (" << r.x << ", " << r.y << ", " << r.z << ") drawn (" << d.x << ", " << d.y << ", " << d.z << ")";
  }
}

TEST_F(MotionTest, TheCodedDoorSinksIntoTheFloorOnceItsControllerPlaysAndStaysOpen) {
  // A leaf 1 thick, 4 high and 10 wide standing on the floor at y = 0: a unit box scaled to its size.
  GameObject& leaf = object("Wing");
  leaf.transform().setPosition({20, 2, -4});
  leaf.transform().setLocalScale({1, 4, 10});
  Animator& door = leaf.add<Animator>();
  door.controller = "door_open";
  // Disabled before the first frame, because an enabled Animator with this controller starts
  // during a frame, as the second half of the test shows.
  door.setEnabled(false);
  // In the leaf's own frame the box reaches from -0.5 to 0.5, so its top is drawn at 2 + 0.5 × 4 =
  // 4 while shut.
  const Vec3 top{0, 0.5f, 0};
  engine.frame(0.1f);
  EXPECT_FLOAT_EQ(drawn(leaf, top, now() + 30).y, 4.0f) << "a locked door stays shut";

  door.setEnabled(true);
  engine.frame(0.1f);  // it starts
  // Stops the test here if the door did not start, as the start time read next would mean nothing.
  ASSERT_TRUE(door.playing());
  // The opening is timed from the Animator's own start, which need not equal the clock's time
  // after the frame.
  double opened = door.startedAtTime();
  EXPECT_NEAR(drawn(leaf, top, opened).y, 4.0f, 1e-4f) << "it opens from shut";
  float halfway = drawn(leaf, top, opened + 0.6).y;
  EXPECT_LT(halfway, 3.5f);
  EXPECT_GT(halfway, 0.5f);
  // One moment soon after the opening and one ten minutes on: the leaf has to stay down, neither
  // springing back nor sinking further than half a unit under the floor. That is a drop of between
  // 4 and 4.5 units.
  for (double later : {2.0, 600.0}) {
    Vec3 t = drawn(leaf, top, opened + later);
    EXPECT_LT(t.y, 0.0f) << "the top of the leaf is under the floor " << later << " s after";
    EXPECT_GT(t.y, -0.5f) << "just under it";
    EXPECT_FLOAT_EQ(t.x, 20.0f);
    EXPECT_FLOAT_EQ(t.z, -4.0f);
  }
}

TEST_F(MotionTest, ALoopingClipWrapsRoundSeamlesslyAndKeepsGoing) {
  for (const char* clip : {"SMG_idle", "Run_Forward_Weapon"}) {
    SCOPED_TRACE(clip);
    engine.newScene("Motion");
    GameObject& o = turned("Gun");
    o.add<Animation>().play(clip);
    // The length is read from the motion table rather than written here, so the test still fits if
    // a clip's period is changed.
    const render::Motion* motion = render::findMotion(clip);
    ASSERT_TRUE(motion && motion->loops);
    const double t0 = now(), period = motion->seconds;
    const Vec3 muzzle{0, 0.05f, 0.6f};
    // Keeps the largest shift from rest seen in the run. Without it a motion that never moved
    // would pass the comparisons below.
    float largest = 0;
    for (double x = 0.05; x < period; x += period / 7) {
      Vec3 first = drawn(o, muzzle, t0 + x);
      largest = std::max(largest, distance(first, rest(o, muzzle)));
      // Five whole runs must cancel out, leaving the same pose as x seconds into the first.
      expectNear(drawn(o, muzzle, t0 + 5 * period + x), first, 1e-3f, "five runs later");
    }
    EXPECT_GT(largest, 0.002f) << "it moves";
    // No jump where one run ends and the next begins.
    expectNear(drawn(o, muzzle, t0 + period - 1e-3), drawn(o, muzzle, t0 + period + 1e-3), 2e-3f, "at the wrap");
  }
}

TEST_F(MotionTest, AOneShotPlayedAgainMidwayStartsOverFromRest) {
  GameObject& gun = turned("Gun");
  Animation& again = gun.add<Animation>();
  GameObject& fresh = turned("Fresh");
  // The reference: an identical gun in the same place that plays the clip once, from the moment
  // the other one replays it.
  Animation& once = fresh.add<Animation>();
  const Vec3 muzzle{0, 0.05f, 0.6f};
  again.play("SMGToSniper");
  engine.frame(0.45f);  // the deepest point of the dip
  // Makes sure the first play is well under way; otherwise being back at rest after the replay
  // would prove nothing.
  ASSERT_GT(distance(drawn(gun, muzzle, now()), rest(gun, muzzle)), 0.1f);
  again.play("SMGToSniper");
  // No frame runs between the two plays, so both start at the same game time.
  once.play("SMGToSniper");
  expectNear(drawn(gun, muzzle, now()), rest(gun, muzzle), 1e-4f, "back at the start");
  for (double x : {0.1, 0.3, 0.6, 0.8}) {
    // The same gun started once at this moment is where the replayed one is.
    Vec3 a = drawn(gun, muzzle, now() + x) - rest(gun, muzzle);
    // Each gun is measured from its own rest, so the two shifts are compared and not the places.
    Vec3 b = drawn(fresh, muzzle, now() + x) - rest(fresh, muzzle);
    expectNear(a, b, 1e-4f, "replayed vs played once, " + std::to_string(x) + " s in");
  }
  // The first play began 0.45 s earlier, so 0.6 s into the second is 1.05 s after the first, when
  // a clip that had not restarted would be at rest again.
  EXPECT_GT(distance(drawn(gun, muzzle, now() + 0.6), rest(gun, muzzle)), 0.05f)
      << "still dipping when the first play would have ended";
}

TEST_F(MotionTest, PausedPlayFreezesEveryMotionWhereItIs) {
  GameObject& soldier = turned("Soldier");
  Animation& animation = soldier.add<Animation>();
  const Vec3 head{0, 1.75f, 0};
  animation.play("Dead_2");
  engine.frame(0.3f);
  Vec3 falling = drawn(soldier, head, now());
  ASSERT_GT(distance(falling, rest(soldier, head)), 0.05f);

  engine.setTimeScale(0.0f);  // the pause screen
  // 120 frames of 1/60 s are two seconds of real time, but at time scale 0 they add nothing to
  // game time.
  for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);
  // The time is read again here on purpose: if the clock had run on during the pause, the head
  // would be drawn further down.
  expectNear(drawn(soldier, head, now()), falling, 1e-5f, "two paused seconds later");

  engine.setTimeScale(1.0f);
  engine.frame(0.3f);
  EXPECT_LT(drawn(soldier, head, now()).y, falling.y - 0.1f) << "the fall goes on when play resumes";
}

// A soldier in a squad: his body and gun hang under him; a crate beside him is a sibling of his, not his.
class SoldierTest : public MotionTest {
 protected:
  void SetUp() override {
    // The squad is neither at the origin nor facing along an axis, so an offset taken in the wrong
    // frame shows up. The soldier's own 150 degrees on top of the squad's 30 make him face -z, at
    // about (12.23, -2, 6.87).
    squad.transform().setPosition({10, -2, 7});
    squad.transform().setRotation(Quat::axisAngle(Vec3::up(), 30));
    soldier.transform().setLocalPosition({2, 0, 1});
    soldier.transform().setLocalRotation(Quat::axisAngle(Vec3::up(), 150));
    body.transform().setLocalPosition({0, 0.875f, 0});
    body.add<PrimitiveRenderer>().shape = "capsule";
    gun.transform().setLocalPosition({0.25f, 1.35f, 0.5f});
    gun.add<PrimitiveRenderer>();
    crate.transform().setLocalPosition({-2, 0.5f, 1});
    crate.add<PrimitiveRenderer>();
    animation = &soldier.add<Animation>();
  }
  // These initialisers run in the order they are declared, so a parent has to stand above its
  // children: each child takes the address of an object already made.
  GameObject& squad = object("Squad");
  GameObject& soldier = object("Soldier", &squad);
  GameObject& body = object("Body", &soldier);
  GameObject& gun = object("Gun", &soldier);
  GameObject& crate = object("Crate", &squad);
  Animation* animation = nullptr;
};

TEST_F(SoldierTest, HisShapesFallWithHimAboutHisOwnFeetAndTheCrateBesideHimStays) {
  animation->play("Dead_2");
  const double later = now() + 1.2;
  FrameMotions motions;
  motions.begin(scene(), later);
  // Taken before the transforms are moved below, since placed() reads them as they are at the
  // call.
  Mat4 bodyDrawn = motions.apply(body, placed(body)), gunDrawn = motions.apply(gun, placed(gun));
  expectSameMatrix(motions.apply(crate, placed(crate)), placed(crate), "the crate");
  expectSameMatrix(motions.apply(squad, placed(squad)), placed(squad), "the squad");

  // Moving his transform by the motion's offset must put every shape under him where the drawing has it.
  std::optional<render::MotionPose> offset = render::motionOffset(soldier, later);
  // Ends the test if there is no offset, because the lines below read through it.
  ASSERT_TRUE(offset);
  Transform& t = soldier.transform();
  // A point a quarter unit behind his origin at floor height, noted before he is moved so that it
  // can be compared afterwards.
  Vec3 heelsBefore = t.transformPoint({0, 0, -0.25f});
  // The offset is in his own frame, so his rotation carries it into his parent's. The position
  // must be set before the rotation; the other way round, the shift would be turned by the already
  // fallen pose.
  t.setLocalPosition(t.localPosition() + t.localRotation() * offset->position);
  t.setLocalRotation(t.localRotation() * offset->rotation);
  expectSameMatrix(bodyDrawn, placed(body), "his body");
  // His gun turns with his upper body on top of that, about the hips, in his frame.
  std::optional<render::MotionPose> thrown = render::partOffset(*animation, "Gun", later);
  ASSERT_TRUE(thrown) << "the gun moves within him";
  EXPECT_FALSE(render::partOffset(*animation, "Crate", later)) << "what the motion does not name stays";
  Transform& g = gun.transform();
  // Unlike the offset of the whole, this one is in the soldier's frame, which is the gun's parent.
  // So it multiplies from the left and swings the gun's position about as well as turning the gun.
  g.setLocalPosition(thrown->position + thrown->rotation * g.localPosition());
  g.setLocalRotation(thrown->rotation * g.localRotation());
  expectSameMatrix(gunDrawn, placed(gun), "his gun");

  // He has gone over backwards, about the backs of his heels, and lies on the floor.
  Vec3 up = squad.transform().up();
  // Two upright axes at right angles have a dot product of 0; the 0.05 allows a tilt of about 3
  // degrees.
  EXPECT_NEAR(std::fabs(dot(body.transform().up(), up)), 0.0f, 0.05f) << "his body lies flat";
  expectNear(t.transformPoint({0, 0, -0.25f}), heelsBefore, 1e-3f, "his heels stay where they were");
  // His heels were on the squad's floor at y = -2, so the limits below put the middle of his body
  // between y = -1.9 and y = -1.6.
  float bodyHeight = dot(body.transform().position() - heelsBefore, up);
  EXPECT_GT(bodyHeight, 0.1f);
  EXPECT_LT(bodyHeight, 0.4f);
}

TEST_F(MotionTest, ASoldiersUpperBodyAndRifleMoveTogetherWithinHimAndHisLegsStay) {
  struct Case {
    const char* clip;
    double peak, over;  // seconds after the play: the part at its furthest, and back (or held) at the end
    // Whether the part still has an offset at `over`: a dead soldier keeps his pose, while a shot
    // or a hit leaves none.
    bool holds;
  };
  // In the soldier's frame, not the gun's as in the tests above, because part offsets are given in
  // that frame.
  const Vec3 muzzle{0.25f, 1.36f, 0.92f};
  for (const Case& c : {Case{"Standing_Fire_One_Shot", 0.06, 0.5, false}, Case{"Hit_Reaction", 0.06, 0.4, false},
                        Case{"Dead_2", 0.2, 30.0, true}}) {
    SCOPED_TRACE(c.clip);
    engine.newScene("Motion");
    Animation& a = turned("Soldier").add<Animation>();
    a.play(c.clip);
    // The part is asked for by its path under the soldier. He has no children in this scene, so
    // the answer comes from the clip and the name alone.
    std::optional<render::MotionPose> upper = render::partOffset(a, "Model/Upper", now() + c.peak);
    std::optional<render::MotionPose> gun = render::partOffset(a, "Gun", now() + c.peak);
    ASSERT_TRUE(upper && gun);
    // A part offset turns a point about the soldier's origin first and then shifts it.
    Vec3 held = upper->position + upper->rotation * muzzle;
    EXPECT_GT(distance(held, muzzle), 0.02f) << "the rifle moves with his upper body";
    expectNear(gun->position + gun->rotation * muzzle, held, 1e-5f, "the gun with the rifle in his hands");
    EXPECT_FALSE(render::partOffset(a, "Model/Legs", now() + c.peak)) << "his legs move only with the whole";
    // Compares whether there is an offset at all, so a part that is back must report none, not one
    // that does nothing.
    EXPECT_EQ(render::partOffset(a, "Gun", now() + c.over).has_value(), c.holds);
  }
}

TEST_F(SoldierTest, OnlyTheDrawingMovesNeverTheGamesTransforms) {
  animation->play("Dead_2");
  Vec3 before = body.transform().position();
  Quat turn = soldier.transform().rotation();
  FrameMotions motions;
  motions.begin(scene(), now() + 1.0);
  Mat4 m = motions.apply(body, placed(body));
  // Shows that the drawing did move; without this the two equalities below would pass even if no
  // motion were applied.
  EXPECT_GT(distance(apply(m, {0, 0, 0}), before), 0.3f);
  EXPECT_EQ(body.transform().position(), before);
  EXPECT_EQ(soldier.transform().rotation(), turn);
}

TEST_F(MotionTest, AnAnimatedPartInsideAnAnimatedGunMovesWithBoth) {
  // The multi-shooter: the whole gun rises at the muzzle while its body kicks, and the cell on the body follows.
  GameObject& weapon = turned("Weapon");
  GameObject& model = object("Model", &weapon);
  model.transform().setLocalPosition({0.3f, -0.25f, 0.4f});
  GameObject& part = object("Body", &model);
  part.transform().setLocalPosition({0, 0, 0.2f});
  // A roll of 10 degrees makes the part's axes differ from the gun's, so mixing up the two frames
  // cannot pass unnoticed.
  part.transform().setLocalRotation(Quat::axisAngle(Vec3::forward(), 10));
  GameObject& cell = object("Cell", &part);
  cell.transform().setLocalPosition({0, -0.02f, 0.1f});
  model.add<Animation>().play("SMG_fire1shot");
  part.add<Animation>().play("Take 001");
  // Close to 0.045 s, where the table test finds both clips well away from rest, so both offsets
  // count.
  const double at = now() + 0.05;
  FrameMotions motions;
  motions.begin(scene(), at);
  // The cell has no clip of its own; what moves it comes from the two objects above it. Both
  // matrices are taken before the loop below changes the transforms.
  Mat4 partDrawn = motions.apply(part, placed(part)), cellDrawn = motions.apply(cell, placed(cell));
  expectSameMatrix(motions.apply(weapon, placed(weapon)), placed(weapon), "the weapon above the motions");

  for (GameObject* o : {&model, &part}) {  // outer first: the part's offset is taken in the moved gun
    std::optional<render::MotionPose> offset = render::motionOffset(*o, at);
    ASSERT_TRUE(offset) << o->name();
    Transform& t = o->transform();
    // Position before rotation, as the shift is measured along the axes the object had before it
    // turned.
    t.setLocalPosition(t.localPosition() + t.localRotation() * offset->position);
    t.setLocalRotation(t.localRotation() * offset->rotation);
  }
  expectSameMatrix(partDrawn, placed(part), "the body");
  expectSameMatrix(cellDrawn, placed(cell), "the cell");
}

TEST_F(MotionTest, AClipOrControllerWithoutAMotionDrawsNothing) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> play;
  };
  const Case cases[] = {
      {"a clip the table has no row for", [](GameObject& o) { o.add<Animation>().play("Wave_Hello"); }},
      {"a known clip played over by an unknown one",
       [](GameObject& o) {
         Animation& a = o.add<Animation>();
         a.play("Dead_2");
         // The last play decides: nothing of the death that began a line earlier may remain.
         a.play("Wave_Hello");
       }},
      {"a clip of another case", [](GameObject& o) { o.add<Animation>().play("dead_2"); }},
      {"an Animation that has played nothing", [](GameObject& o) { o.add<Animation>().clips = {"Dead_2"}; }},
      {"a disabled Animation", [](GameObject& o) {
         Animation& a = o.add<Animation>();
         a.play("Dead_2");
         // Disabling after the play has to stop a motion already running, not just prevent a new
         // one.
         a.setEnabled(false);
       }},
      {"an Animator with an unknown controller", [](GameObject& o) { o.add<Animator>().controller = "door_close"; }},
      {"an Animator that never started", [](GameObject& o) {
         Animator& a = o.add<Animator>();
         a.controller = "door_open";
         // The controller is a known one here, so it is the missing start alone that keeps the
         // door still.
         a.setEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.newScene("Motion");
    GameObject& o = turned("Thing");
    GameObject& shape = object("Shape", &o);
    // A child one unit up, so that a turn or a shift wrongly given to its parent would show in its
    // matrix.
    shape.transform().setLocalPosition({0, 1, 0});
    c.play(o);
    // Gives an enabled Animator the frame in which it would start, so the unknown controller is
    // tested after its chance to play.
    engine.frame(0.5f);
    for (double later : {0.0, 0.2, 5.0}) {
      EXPECT_FALSE(render::motionOffset(o, now() + later));
      FrameMotions motions;
      motions.begin(scene(), now() + later);
      // Stronger than an unmoved shape: nothing in the whole scene was taken up as moving.
      EXPECT_TRUE(motions.empty());
      expectSameMatrix(motions.apply(shape, placed(shape)), placed(shape), "the shape");
    }
  }
}

// In the picture: a soldier standing in front of the camera falls when he dies, and a pause holds him mid-fall.
bool redDominant(Rgb c) { return c.r > 90 && c.r > 3 * c.g && c.r > 3 * c.b; }

TEST_F(PictureTest, ADeadSoldierFallsOutOfTheSpotHeStoodInAndAPauseHoldsHimMidFall) {
  GameObject& soldier = scene().create("Soldier");
  soldier.transform().setPosition({0, -0.5f, 0});
  soldier.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));  // side on, so that he falls across the view
  Animation& animation = soldier.add<Animation>();
  GameObject& body = scene().create("Body", &soldier);
  // The capsule is 1.75 high with its middle at -0.5 + 0.875 = 0.375, so it reaches from -0.5 to
  // 1.25 and covers the chest point at y = 1.
  body.transform().setLocalPosition({0, 0.875f, 0});
  auto& look = body.add<PrimitiveRenderer>();
  look.shape = "capsule";
  look.size = {0.7f, 1.75f, 0.5f};
  look.color = {0.9f, 0.1f, 0.1f, 1};
  // Worked out while he stands and used again after the fall. The point is level with the camera
  // and straight ahead of it, so it lands in the middle of the picture, at (160, 90).
  auto [hx, hy] = pixelOf({0, 1.0f, 0});  // his chest
  ASSERT_TRUE(redDominant(draw().at(hx, hy))) << "he stands there";

  animation.play("Dead_2");
  engine.frame(0.35f);
  // Paused before the first picture, so that both pictures belong to the same game time.
  engine.setTimeScale(0.0f);
  Picture paused = draw();
  for (int i = 0; i < 30; ++i) engine.frame(1.0f / 30);
  Picture stillPaused = draw();
  // Compared byte for byte, with no tolerance, though a second of real frames ran in between.
  EXPECT_EQ(paused.rgba, stillPaused.rgba) << "nothing moves while play is paused";

  engine.setTimeScale(1.0f);
  engine.frame(1.0f);
  Picture down = draw();
  EXPECT_FALSE(redDominant(down.at(hx, hy))) << "his chest is no longer where he stood: " << down.at(hx, hy);
  // He lies behind where he stood (his back is towards -x), low on the floor.
  auto [lx, ly] = pixelOf({-1.4f, -0.3f, 0});
  EXPECT_TRUE(redDominant(down.at(lx, ly))) << down.at(lx, ly);
  // The game's rotation must be exactly what was set at the start, even though the picture shows
  // him lying down.
  EXPECT_EQ(soldier.transform().rotation(), Quat::axisAngle(Vec3::up(), 90)) << "only his picture fell";
}

}  // namespace
}  // namespace bs::test
