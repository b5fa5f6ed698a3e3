#pragma once
// The shipped game loaded as the program loads it: every type, the content folder, a settings store in memory.
// Missions are started the way the level-selection screen starts them, by "Levelnumber" and the scene's name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/type_list.h"
#include "combat/player_health.h"
#include "flow/progress_keys.h"
#include "missions/kills.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/store/memory_store.h"

namespace bs::test {

// Where each mission lives: its gameplay scene and the index its level-selection button stores.
struct MissionSlot {
  int mission;
  const char* scene;
  int32_t index;
};

inline std::vector<MissionSlot> allMissions() {
  std::vector<MissionSlot> out;
  for (int m = 1; m <= 7; ++m) out.push_back({m, "GamePlay", m - 1});
  for (int m = 8; m <= 20; ++m) out.push_back({m, "GamePlay2", m - 8});
  for (int m = 21; m <= 30; ++m) out.push_back({m, "GamePlay", m - 14});
  return out;
}

inline std::string missionName(const ::testing::TestParamInfo<MissionSlot>& info) {
  return "Mission" + std::to_string(info.param.mission);
}

class ShippedGame {
 public:
  static constexpr float kDt = 1.0f / 50.0f;  // one physics step per frame

  ShippedGame() {
    bs::log().clear();
    kills::reset();
    PlayerHealth::resetStatics();
    input() = PlayerInput{};
    registerAllTypes(engine.types());
    engine.setStore(&store);
    engine.setTimeScale(1.0f);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }
  ~ShippedGame() {
    input() = PlayerInput{};
    engine.setTimeScale(1.0f);
  }

  // Loads the mission's scene as the level-selection screen leaves the store, and runs its first frame.
  void startMission(const MissionSlot& m) {
    store.writeInt(keys::kLevelNumber, m.index);
    if (!engine.loadNow(m.scene)) throw std::runtime_error(std::string("cannot load ") + m.scene);
    engine.frame(kDt);
  }
  Scene& scene() { return *engine.scene(); }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine.frame(kDt);
  }
  GameObject& at(const std::string& path) {
    Ref<GameObject> o = scene().find(path);
    if (!o) throw std::runtime_error("nothing at " + path);
    return *o;
  }
  GameObject& group(int mission) {
    Ref<GameObject> g = scene().find("/Missions/Mission" + std::to_string(mission));
    if (!g) throw std::runtime_error("no group for mission " + std::to_string(mission));
    return *g;
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
};

}  // namespace bs::test
