// Fault containment: every shipped scene, built with each of its references removed in turn, runs 600 frames
// (with the bot playing the mission in the gameplay scenes) without a crash, and every callback that the missing
// reference ended leaves one clear line in the log, naming the component, its object, the callback and what was
// missing.
//
// One reference at a time, not all at once: with everything gone, the first missing reference ends each callback
// and hides whatever that callback would have done with the others; removed one by one, every use of every
// reference is reached with the rest intact. A reference inside a mission group, a weapon or a fire-control set is
// removed with the store choosing that group, weapon or set, so that it is the one in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/mission_pilot.h"
#include "app/type_list.h"
#include "combat/player_health.h"
#include "flow/progress_keys.h"
#include "flow/result_screens.h"
#include "missions/kills.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/store/memory_store.h"
#include "reference_sites.h"

namespace bs::test {
namespace {

using content::Json;

constexpr int kFrames = 600;
constexpr float kDt = 1.0f / 60.0f;
// Every shipped scene's sites, dealt round-robin into this many tests, so the long scenes run in parallel.
constexpr int kShards = 8;

// The set-up components pick one element of each of these arrays by a stored index.
struct Selector {
  const char* type;
  const char* field;
  const char* key;
};
constexpr Selector kSelectors[] = {{"Ingamelevel", "levels", keys::kLevelNumber},
                                   {"Ingamelevel2", "levels2", keys::kLevelNumber},
                                   {"Ingamegarage", "levels", keys::kGunNumber},
                                   {"Ingamegarage", "btn", keys::kBtn}};

struct Choice {
  const char* key;
  int32_t index;
};

// An element of a selected array: the path it names and the stored index that chooses it.
struct Selectable {
  std::string path;
  Choice choice;
};

std::vector<Selectable> selectables(const Json& scene) {
  std::vector<Selectable> out;
  std::function<void(const Json&)> visit = [&](const Json& objects) {
    for (const Json& o : objects) {
      if (auto components = o.find("components"); components != o.end())
        for (const Json& c : *components)
          for (const Selector& s : kSelectors) {
            if (c.value("type", "") != s.type || !c.contains("fields") || !c["fields"].contains(s.field)) continue;
            const Json& paths = c["fields"][s.field];
            for (std::size_t i = 0; i < paths.size(); ++i)
              if (paths[i].is_string()) out.push_back({paths[i].get<std::string>(), {s.key, static_cast<int32_t>(i)}});
          }
      if (auto children = o.find("children"); children != o.end()) visit(*children);
    }
  };
  if (auto objects = scene.find("objects"); objects != scene.end()) visit(*objects);
  return out;
}

// The stored indices that put `holder` in play: those choosing an element that holds it.
std::vector<Choice> choicesFor(const std::vector<Selectable>& selectable, const std::string& holder) {
  std::vector<Choice> out;
  for (const Selectable& s : selectable)
    if (holder == s.path || holder.rfind(s.path + "/", 0) == 0) out.push_back(s.choice);
  return out;
}

// "error: Ingamelevel on /Setup: start stopped: empty reference to GameObject"
struct StoppedLine {
  std::string type, object, callback, missing;
};

std::optional<StoppedLine> parseStopped(const std::string& line) {
  const std::string prefix = "error: ";
  std::size_t on = line.find(" on /"), colon = line.find(": ", on + 1), stopped = line.find(" stopped: ", colon);
  if (line.rfind(prefix, 0) != 0 || on == std::string::npos || colon == std::string::npos || stopped == std::string::npos)
    return std::nullopt;
  StoppedLine out{line.substr(prefix.size(), on - prefix.size()), line.substr(on + 4, colon - on - 4),
                  line.substr(colon + 2, stopped - colon - 2), line.substr(stopped + 10)};
  bool named = !out.type.empty() && out.type.find(' ') == std::string::npos && !out.callback.empty() &&
               out.callback.find(' ') == std::string::npos && !out.missing.empty();
  return named ? std::optional<StoppedLine>(out) : std::nullopt;
}

struct Shard {
  std::string scene;
  int index;
};
void PrintTo(const Shard& s, std::ostream* out) { *out << s.scene << " shard " << s.index; }

std::vector<Shard> shards() {
  // The build list, read the way the game reads it; the test fails below if it cannot be read.
  std::vector<Shard> out;
  try {
    Engine engine;
    content::Content content(engine, BS_CONTENT_DIR);
    for (const std::string& scene : content.project().buildList)
      for (int k = 0; k < kShards; ++k) out.push_back({scene, k});
  } catch (const std::exception&) {
    out.push_back({"(the build list does not load)", 0});
  }
  return out;
}

// In a gameplay scene the bot plays the mission, so that what only a player's actions reach (a zone entered, a
// soldier woken, a button pressed) runs too. When the removed reference is one the bot itself needs to play, it
// stops playing; the scene runs on.
class Player {
 public:
  explicit Player(Engine& engine) : engine_(engine), playing_(engine.scene()->find("/Missions")) {}
  void act() {
    if (!playing_) return;
    try {
      pilot_.tick(engine_);
    } catch (const MissingError&) {
      playing_ = false;
    }
  }

 private:
  Engine& engine_;
  bool playing_;
  autoplay::MissionPilot pilot_;
};

class ShippedScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }

  // The game as it starts a scene: progress chosen, statics and global state fresh.
  void freshStart(const std::vector<Choice>& choices) {
    store = MemoryStore();
    for (const Choice& c : choices) store.writeInt(c.key, c.index);
    kills::reset();
    Complete::reset();
    PlayerHealth::resetStatics();
    input() = PlayerInput{};
    random().reseed(1);
    engine.setTimeScale(1);
    engine.setMasterVolume(1);
    bs::log().clear();
  }

  // Runs `step` (a frame, or starting the scene); every "error:" line it writes is a stopped callback, clearly
  // named, one per stopped callback.
  template <class Step>
  void withClearLines(const std::string& what, Step&& step) {
    std::size_t stoppedBefore = engine.stoppedCallbacks();
    step();
    std::size_t lines = 0;
    for (const std::string& line : bs::log().take()) {
      if (line.rfind("error", 0) != 0) continue;
      std::optional<StoppedLine> stopped = parseStopped(line);
      ASSERT_TRUE(stopped) << what << ": not a clear line: " << line;
      ASSERT_NE(content->types().find(stopped->type), nullptr) << what << ": no such component type in " << line;
      ++lines;
    }
    ASSERT_EQ(lines, engine.stoppedCallbacks() - stoppedBefore) << what << ": one line per stopped callback";
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
};

class FaultContainment : public ShippedScenes, public ::testing::WithParamInterface<Shard> {};

TEST_P(FaultContainment, EachReferenceRemovedInTurnEndsOnlyTheCallbacksThatNeedItAndEachSaysSo) {
  const Shard& shard = GetParam();
  content::Document doc = content->readScene(shard.scene);
  int buildIndex = engine.buildIndexOf(shard.scene);
  std::vector<ReferenceSite> sites = referenceSites(doc.root, content->types());
  const std::vector<Selectable> selectable = selectables(doc.root);
  for (std::size_t i = static_cast<std::size_t>(shard.index); i < sites.size(); i += kShards) {
    const ReferenceSite& site = sites[i];
    std::string what = shard.scene + " without " + site.holder + " " + site.field + " (" + site.pointer + ")";
    freshStart(choicesFor(selectable, site.holder));
    std::unique_ptr<Scene> scene;
    {
      Removal removed(doc.root, site);
      try {
        scene = content->buildScene(doc, shard.scene, buildIndex);
      } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": does not build: " << e.what();
        continue;
      }
    }
    withClearLines(what, [&] { engine.setScene(std::move(scene)); });
    Player player(engine);
    for (int f = 0; f < kFrames && !HasFatalFailure(); ++f)
      withClearLines(what, [&] {
        player.act();
        engine.frame(kDt);
      });
    if (HasFatalFailure()) return;
  }
}

// The removals above only count if the scenes hold references to remove and remove them for real.
TEST(FaultContainmentSites, EveryGameplayAndMenuSceneHasReferencesAndARemovalTakesOneOut) {
  Engine engine;
  registerAllTypes(engine.types());
  content::Content content(engine, BS_CONTENT_DIR);
  for (const char* name : {"MainMenu", "Garage", "LevelSelection", "GamePlay", "GamePlay2", "GameComplete"}) {
    content::Document doc = content.readScene(name);
    std::vector<ReferenceSite> sites = referenceSites(doc.root, content.types());
    ASSERT_FALSE(sites.empty()) << name;
    const Json original = doc.root;
    for (const ReferenceSite& site : sites) {
      {
        Removal removed(doc.root, site);
        ASSERT_NE(doc.root, original) << name << " " << site.pointer;
      }
      ASSERT_EQ(doc.root, original) << name << ": " << site.pointer << " is not put back as it was";
    }
  }
}

TEST_F(ShippedScenes, AReferenceInsideAMissionGroupIsRemovedWithThatMissionChosen) {
  content::Document doc = content->readScene("GamePlay");
  std::vector<Selectable> selectable = selectables(doc.root);
  std::vector<Choice> choices = choicesFor(selectable, "/Missions/Mission4/Goal");
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_STREQ(choices[0].key, keys::kLevelNumber);
  EXPECT_EQ(choices[0].index, 3);
  EXPECT_TRUE(choicesFor(selectable, "/Canvas").empty());
}

TEST_F(ShippedScenes, WithoutItsFourthMissionGroupTheGameplaySetUpStopsWithOneLineAndTheSceneRunsOn) {
  content::Document doc = content->readScene("GamePlay");
  std::vector<ReferenceSite> sites = referenceSites(doc.root, content->types());
  auto fourth = std::find_if(sites.begin(), sites.end(),
                             [](const ReferenceSite& s) { return s.field == "Ingamelevel.levels[3]"; });
  ASSERT_NE(fourth, sites.end());
  freshStart({{keys::kLevelNumber, 3}});
  {
    Removal removed(doc.root, *fourth);
    engine.setScene(content->buildScene(doc, "GamePlay", engine.buildIndexOf("GamePlay")));
  }
  for (int f = 0; f < kFrames; ++f) engine.frame(kDt);
  std::vector<std::string> errors;
  for (const std::string& line : bs::log().lines())
    if (line.rfind("error", 0) == 0) errors.push_back(line);
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_EQ(errors[0], "error: Ingamelevel on /Setup: start stopped: empty reference to GameObject");
  EXPECT_EQ(engine.clock().frameCount, kFrames) << "the scene ran on";
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, FaultContainment, ::testing::ValuesIn(shards()),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                           std::string name;
                           for (char c : info.param.scene) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name + "_" + std::to_string(info.param.index);
                         });

}  // namespace
}  // namespace bs::test
