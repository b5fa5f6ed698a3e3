// When components start, step and go: the order a spawned copy sees, activation, destruction at the end of the
// frame, and a missing reference that ends one callback while the others run.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace bs::test {
namespace {

// A probe inside a spawned copy is made by the engine, so no test can hand it a journal
// beforehand. SetUp points this at the journal of the running test.
Journal* gJournal = nullptr;

class Probe : public Component {
 public:
  // Starts each journal entry, to tell several probes apart. A spawned copy must carry its
  // template's label, since the tests expect "copy.awake".
  std::string label = "probe";
  int32_t value = 0;
  void awake() override { gJournal->add(label + ".awake"); }
  // Writes the value as it is when start runs, which shows whether a change made after spawning
  // came in time.
  void start() override { gJournal->add(label + ".start value=" + std::to_string(value)); }
  void update() override { gJournal->add(label + ".update"); }
  static void describe(TypeBuilder<Probe>& t) { t.field("label", &Probe::label).field("value", &Probe::value); }
};

class Spawner : public Component {
 public:
  Prefab prefab;
  bool done = false;
  void update() override {
    // Spawns once; without this each further frame would add a copy and more journal entries.
    if (done) return;
    done = true;
    // awake runs inside this call, so "copy.awake" comes before "spawner returned".
    GameObject& copy = spawn(prefab, {1, 2, 3}, Quat::identity());
    copy.get<Probe>()->value = 42;  // set right after spawning: the copy's start must see it
    gJournal->add("spawner returned");
  }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is a member of this fixture, so each test begins with an empty one.
    gJournal = &journal;
  }
};

TEST_F(LifecycleTest, SpawnedCopyStartsAfterTheSpawnerReturnsAndBeforeItsFirstUpdate) {
  GameObject& tmpl = engine.templates().create("Bullet");
  tmpl.add<Probe>().label = "copy";
  GameObject& gun = scene().create("Gun");
  gun.add<Spawner>().prefab = Prefab(&tmpl);

  step();  // frame 1: the spawner spawns during its update
  // The copy was made during the update pass and still gets neither start nor update in that
  // frame.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"copy.awake", "spawner returned"}));
  step();  // frame 2: the copy starts, then steps
  // start and update now run in one frame, in that order, and start reports 42 because the spawner
  // set it a frame earlier.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"copy.awake", "spawner returned", "copy.start value=42",
                                                       "copy.update"}));
  // The template itself never runs.
  EXPECT_FALSE(tmpl.get<Probe>()->started());
}

TEST_F(LifecycleTest, SpawnedCopyIsPlacedAndItsInnerReferencesPointAtTheCopies) {
  struct Holder : Component {
    // child and probe will point inside the template and must be redirected in a copy; outside
    // will point at a scene object and must stay as it is.
    Ref<GameObject> child;
    Ref<Probe> probe;
    Ref<GameObject> outside;
    static void describe(TypeBuilder<Holder>& t) {
      t.field("child", &Holder::child).field("probe", &Holder::probe).field("outside", &Holder::outside);
    }
  };
  GameObject& world = scene().create("World");
  GameObject& tmpl = engine.templates().create("Shot");
  GameObject& inner = engine.templates().create("Inner", &tmpl);
  // One unit forward of the template's root, so the copy's rotation shows in the world position.
  inner.transform().setLocalPosition({0, 0, 1});
  Probe& innerProbe = inner.add<Probe>();
  Holder& h = tmpl.add<Holder>();
  h.child = &inner;
  h.probe = &innerProbe;
  h.outside = &world;

  GameObject& copy = scene().instantiate(tmpl, {10, 0, 0}, Quat::axisAngle(Vec3::up(), 90));
  Holder& ch = *copy.get<Holder>();
  GameObject& innerCopy = *copy.transform().find("Inner");
  EXPECT_EQ(ch.child.get(), &innerCopy);
  EXPECT_EQ(ch.probe.get(), innerCopy.get<Probe>().get());
  EXPECT_EQ(ch.outside.get(), &world);
  Vec3 p = innerCopy.transform().position();  // local forward turned 90° about up points along +x
  // The inner object's offset of 1 along z turns into 1 along x, so x is 10 + 1 = 11 and z is 0,
  // with a tolerance for rounding.
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
}

TEST_F(LifecycleTest, InactiveObjectsNeitherStartNorStepUntilActivated) {
  GameObject& parent = scene().create("Group");
  GameObject& child = scene().create("Child", &parent);
  // Switched off before the probe is added, so not even awake may run. The child itself stays
  // active; its parent alone holds it back.
  parent.setActive(false);
  child.add<Probe>().label = "child";
  step(3);
  EXPECT_TRUE(journal.entries.empty());

  parent.setActive(true);
  // awake runs within setActive, before any frame; start and update wait for the next step.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"child.awake"}));
  step();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"child.awake", "child.start value=0", "child.update"}));
}

TEST_F(LifecycleTest, ComponentEnabledForTheFirstTimeStartsOnceBeforeItsFirstUpdate) {
  GameObject& o = scene().create("Soldier");
  Probe& p = o.add<Probe>();
  // A disabled component on an active object still gets awake, but neither start nor update.
  p.setEnabled(false);
  step(2);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"probe.awake"}));
  p.setEnabled(true);
  step();
  p.setEnabled(false);
  step();
  p.setEnabled(true);
  step();
  EXPECT_EQ(journal.count("probe.start value=0"), 1u);
  // The probe is enabled for one frame, disabled for one and enabled for one more: two updates,
  // while start belongs to the first of them alone.
  EXPECT_EQ(journal.count("probe.update"), 2u);
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
  struct Destroyer : Component {
    Ref<GameObject> victim;
    bool victimAliveAfterDestroy = false;
    void update() override {
      // Once the victim is freed the reference tests false, so a later update would leave the
      // recorded result alone.
      if (!victim) return;
      destroy(victim);
      // Read in the same update right after destroy, when the victim must still be whole, name
      // included.
      victimAliveAfterDestroy = victim.alive() && victim->name() == "Victim";
    }
  };
  GameObject& victim = scene().create("Victim");
  GameObject& child = scene().create("Child", &victim);
  // The plain reference to the child must not be used once the frame has freed it; a handle can
  // still be asked whether it is alive.
  Ref<GameObject> childRef(&child);
  victim.add<Probe>().label = "victim";
  Destroyer& d = scene().create("Destroyer").add<Destroyer>();
  d.victim = &victim;
  step();
  EXPECT_TRUE(d.victimAliveAfterDestroy);
  EXPECT_FALSE(d.victim.alive());
  EXPECT_FALSE(childRef.alive()) << "children go with their parent";
  EXPECT_EQ(scene().find("/Victim").get(), nullptr);
  // Three objects were made and two are gone, which leaves the one that carries the Destroyer.
  EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, AChildMovedToTheTopInTheFrameItsParentIsDestroyedGoesWithItAndLeavesNoRoot) {
  GameObject& parent = scene().create("Parent");
  GameObject& child = scene().create("Child", &parent);
  Ref<GameObject> childRef(&child);
  scene().create("Other");
  // Marks the parent and its children at once, so what is freed is settled before the move below.
  scene().destroy(parent);
  child.transform().setParent(nullptr);  // marked with its parent already
  step();
  EXPECT_FALSE(childRef.alive());
  // The move made the child a root, so freeing it must also take it off the root list; Other is
  // what remains.
  ASSERT_EQ(scene().roots().size(), 1u) << "a freed object left among the roots";
  EXPECT_EQ(scene().roots()[0]->name(), "Other");
  EXPECT_EQ(scene().find("/Child").get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestructionCountsScaledGameTime) {
  GameObject& o = scene().create("Bullet");
  Ref<GameObject> ref(&o);
  // Scaled time adds up to 0.5, stays there through five seconds at scale 0, reaches 0.95 after 27
  // more frames and about 1.05 after another 6, which is past the delay of 1.
  scene().destroy(o, 1.0f);
  run(0.5f);
  engine.setTimeScale(0);
  run(5.0f);
  EXPECT_TRUE(ref.alive()) << "no game time passes at time scale 0";
  engine.setTimeScale(1);
  run(0.45f);
  EXPECT_TRUE(ref.alive());
  run(0.1f);
  EXPECT_FALSE(ref.alive());
}

TEST_F(LifecycleTest, MissingReferenceEndsOneCallbackAndTheNextStillRuns) {
  struct Careless : Component {
    Ref<GameObject> target;  // never set
    int stepsDone = 0;
    void update() override {
      ++stepsDone;                 // done before the missing reference: stays done
      // Using an empty reference throws; the engine catches it around this one callback and logs
      // it.
      target->setActive(false);    // ends this update here
      ++stepsDone;
    }
  };
  GameObject& a = scene().create("A");
  Careless& careless = a.add<Careless>();
  scene().create("B").add<Probe>().label = "b";
  step();
  // The first increment stays and the second is not reached; a count of 2 would mean that update
  // ran on.
  EXPECT_EQ(careless.stepsDone, 1);
  // The probe on B must have had its update in the frame in which the one on A failed.
  EXPECT_EQ(journal.count("b.update"), 1u);
  auto lines = bs::log().take();
  // One failure gives one line, and the checks below want the component type, the object's path,
  // the callback and the cause in it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Careless"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("/A"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("update"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("empty reference to GameObject"), std::string::npos) << lines[0];
  step();
  EXPECT_EQ(careless.stepsDone, 2) << "the engine carries on calling it";
}

TEST_F(LifecycleTest, IndexOutsideAnArrayEndsTheCallbackLikeAMissingReference) {
  struct Picker : Component {
    Array<Ref<GameObject>> groups;
    int32_t index = 3;
    bool reached = false;
    void start() override {
      // The array will hold one element, so index 3 is out of range and the line after this is not
      // reached.
      groups[index]->setActive(true);
      reached = true;
    }
  };
  Picker& p = scene().create("Setup").add<Picker>();
  // Filled after the component is added but before the first frame, which is when start runs.
  p.groups = {Ref<GameObject>(&scene().create("G0"))};
  step();
  EXPECT_FALSE(p.reached);
  ASSERT_EQ(bs::log().lines().size(), 1u);
  EXPECT_NE(bs::log().lines()[0].find("index 3 outside an array of 1"), std::string::npos);
}

TEST(Handles, DestroyedObjectReadsEmptyAndAReusedSlotDoesNotAlias) {
  Engine engine;
  Scene& s = engine.newScene();
  Ref<GameObject> first(&s.create("First"));
  // The id is kept because the object behind it will be gone when the ids are compared.
  HandleId old = first.id();
  s.destroy(*first);
  // destroy just marks the object; this frame frees it and its slot.
  engine.frame(0.01f);
  EXPECT_FALSE(first.alive());
  // Created after the first was freed, so it can take over the same slot. The old handle must not
  // come to life and point at the new object.
  Ref<GameObject> second(&s.create("Second"));
  EXPECT_FALSE(first.alive()) << "a handle keeps its generation";
  EXPECT_TRUE(second.alive());
  EXPECT_NE(second.id(), old);
  // Outside a component callback nothing catches the exception, so it reaches the caller.
  EXPECT_THROW(first->name(), MissingError);
}

}  // namespace
}  // namespace bs::test
