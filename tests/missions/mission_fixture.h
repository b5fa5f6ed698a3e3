#pragma once
// A gameplay scene built in code as the content loader would build it: components made by their content names,
// fields set before anything wakes, a settings store in memory, and scene loads recorded instead of performed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/register_flow_types.h"
#include "missions/kills.h"
#include "missions/register_mission_types.h"
#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"
#include "platform/store/memory_store.h"

namespace bs::test {

class MissionTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 50.0f;  // one physics step per frame

  void SetUp() override {
    bs::log().clear();
    kills::reset();
    registerFlowTypes(engine.types());
    registerMissionTypes(engine.types());
    engine.setStore(&store);
    engine.setBuildList({"GamePlay", "GamePlay2", "GameComplete", "GameOver"});
    // The requested scene is noted and not built, so the mission's objects stay there to be looked at.
    engine.setSceneLoader([this](Engine&, const std::string& name, int) {
      loads.push_back(name);
      return std::unique_ptr<Scene>();
    });
    freshScene();
  }

  void freshScene() {
    engine.newScene("GamePlay", 0);
    scene().beginBuild();
  }
  Scene& scene() { return *engine.scene(); }
  // Ends the build: everything active wakes, and starts in the next frame.
  void play() { scene().activate(); }
  void step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine.frame(dt);
  }
  void run(float seconds, float dt = kDt) { step(static_cast<int>(seconds / dt + 0.5f), dt); }

  // A component by its content name ("Finish12"), as the content loader adds it.
  template <class T = Component>
  T& add(GameObject& object, const std::string& contentName) {
    const TypeInfo* info = engine.types().find(contentName);
    if (!info) throw std::logic_error("no component type " + contentName);
    return static_cast<T&>(object.attach(info->create(), info));
  }
  GameObject& object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject& o = scene().create(name, parent);
    o.setActive(active);
    return o;
  }
  GameObject& player(Vec3 at) {
    GameObject& body = object("Player");
    body.setTag("Player");
    body.transform().setPosition(at);
    body.add<CharacterController>();
    return body;
  }
  // A trigger volume, two units a side, holding the component `contentName`.
  Component& zone(const std::string& contentName, Vec3 at, GameObject* parent = nullptr) {
    GameObject& z = object(contentName + " zone", parent);
    z.transform().setPosition(at);
    BoxCollider& box = z.add<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    return add(z, contentName);
  }
  // Walks the body in a straight line, a little each frame, as the first-person controls would.
  void walk(GameObject& body, Vec3 displacement, int frames = 25) {
    for (int i = 0; i < frames; ++i) {
      body.get<CharacterController>()->move(displacement / static_cast<float>(frames));
      step();
    }
  }
  std::map<std::string, int32_t> storeContents() const {
    return {store.values().begin(), store.values().end()};
  }

  Engine engine;
  MemoryStore store;
  std::vector<std::string> loads;
};

// The designer-set array `field` of `component`, reached through its type's description as the loader does.
inline Array<Ref<GameObject>>& arrayField(Component& component, const char* field) {
  const FieldInfo* f = component.type().field(field);
  if (!f || f->type != &FieldTraits<Array<Ref<GameObject>>>::type())
    throw std::logic_error(std::string("no object array ") + field);
  return *static_cast<Array<Ref<GameObject>>*>(f->address(component));
}
inline Ref<GameObject>& refField(Component& component, const char* field) {
  const FieldInfo* f = component.type().field(field);
  if (!f || f->type != &FieldTraits<Ref<GameObject>>::type())
    throw std::logic_error(std::string("no object reference ") + field);
  return *static_cast<Ref<GameObject>*>(f->address(component));
}

}  // namespace bs::test
