// The scene finds the components of a class without walking its objects: what it finds is exactly what a walk
// over the table would meet, in the same order, whatever was created, attached later, copied or destroyed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace bs::test {
namespace {

class Marker : public Component {};
class Beacon : public Marker {};  // a Marker too
class Other : public Component {};

// What a walk over every object finds, the way game code found components before the scene kept lists.
template <class T>
std::vector<Component*> walked(const Scene& scene) {
  std::vector<Component*> out;
  scene.forEachObject([&](GameObject& o) {
    for (T* c : o.getAll<T>()) out.push_back(c);
  });
  return out;
}

template <class T>
std::vector<Component*> listed(const Scene& scene) {
  std::vector<Component*> out;
  scene.forEachComponent<T>([&](T& c) { out.push_back(&c); });
  return out;
}

class ComponentsByClass : public EngineTest {
 protected:
  void expectListsMatchAWalk() {
    EXPECT_EQ(listed<Marker>(scene()), walked<Marker>(scene())) << "Markers, Beacons among them";
    EXPECT_EQ(listed<Beacon>(scene()), walked<Beacon>(scene()));
    EXPECT_EQ(listed<Other>(scene()), walked<Other>(scene()));
    EXPECT_EQ(listed<Component>(scene()), walked<Component>(scene())) << "every component";
  }
};

TEST_F(ComponentsByClass, FindWhatAWalkFindsInItsOrderThroughCreationCopiesLateAttachesAndDestruction) {
  std::mt19937 pick(7);
  std::vector<GameObject*> alive;
  GameObject& prototype = engine.templates().create("Prototype");
  prototype.add<Beacon>();
  prototype.add<Other>();
  engine.templates().create("Child", &prototype).add<Marker>();
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 8; ++i) {
      switch (pick() % 5) {
        case 0: alive.push_back(&scene().create("Plain")); break;
        case 1: alive.push_back(&scene().instantiate(prototype, {}, Quat::identity())); break;
        case 2:  // a component attached to an object made earlier: it joins the list out of order
          if (!alive.empty()) alive[pick() % alive.size()]->add<Marker>();
          break;
        case 3:
          if (!alive.empty()) alive[pick() % alive.size()]->add<Beacon>();
          break;
        case 4:
          if (!alive.empty()) {
            std::size_t k = pick() % alive.size();
            scene().destroy(*alive[k]);
            alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(k));
          }
          break;
      }
    }
    expectListsMatchAWalk();  // before the frame ends: the marked are still there
    step();                   // the end of the frame frees them and moves others into their slots
    expectListsMatchAWalk();
  }
  EXPECT_FALSE(listed<Marker>(scene()).empty());
}

TEST_F(ComponentsByClass, AComponentIsTheClassItWasMadeAsAndEveryClassItDerivesFrom) {
  GameObject& o = scene().create("O");
  Beacon& beacon = o.add<Beacon>();
  Other& other = o.add<Other>();
  EXPECT_TRUE(beacon.is<Beacon>());
  EXPECT_TRUE(beacon.is<Marker>());
  EXPECT_TRUE(beacon.is<Component>());
  EXPECT_FALSE(beacon.is<Other>());
  EXPECT_FALSE(other.is<Marker>());
  EXPECT_EQ(o.get<Marker>().get(), &beacon);
  EXPECT_EQ(o.get<Other>().get(), &other);
  EXPECT_FALSE(scene().create("P").get<Marker>());
}

TEST_F(ComponentsByClass, ALoadedSceneListsOnlyItsOwnComponents) {
  scene().create("Old").add<Marker>();
  engine.newScene("New");
  EXPECT_TRUE(listed<Marker>(scene()).empty());
  Marker& fresh = scene().create("Fresh").add<Marker>();
  EXPECT_EQ(listed<Marker>(scene()), std::vector<Component*>{&fresh});
}

}  // namespace
}  // namespace bs::test
