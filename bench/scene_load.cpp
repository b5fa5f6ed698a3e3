// The shipped gameplay scenes from a mission's button to their first frame (goal: 100 ms), and below them the
// largest scene from its file to its first frame, with reading and parsing the file and building the
// objects timed apart. Until the gameplay scenes are full, the scene is a synthetic one of about fifteen missions:
// 3,000 objects with 2 to 4 components each, a third of them copies of a soldier template with overrides, and
// references between them. Goal: at most 250 ms from file to first frame.
//
// Baselines in the same binary: reading the file's bytes (the floor under parsing), and building the same objects
// with the same values in C++ without content (the floor under building).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/type_list.h"
#include "bench/shipped_game.h"
#include "flow/level.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"

namespace {

using namespace bs;
namespace fs = std::filesystem;

// Stand-ins with the shape of the game's heavier components: references, lists and a template.
class Shooter : public Component {
 public:
  Ref<GameObject> target;
  // The template sets this by path, "./Gun/Muzzle", to an object that carries an AudioSource, as
  // the field's type needs.
  Ref<AudioSource> muzzle;
  Prefab bullet;
  // The template gives 100 and every soldier in the scene overrides it with 50 + i, so the loaded
  // values run from 50 to 69.
  int32_t hp = 100;
  float speed = 6000;
  Color tint{};
  Array<Ref<GameObject>> waypoints;
  // These names are the keys the JSON uses, both in the template's "fields" and in overrides such
  // as "#Shooter.hp", so renaming one means changing the strings in soldierTemplate() and
  // bigScene() too.
  static void describe(TypeBuilder<Shooter>& t) {
    t.field("target", &Shooter::target)
        .field("muzzle", &Shooter::muzzle)
        .field("bullet", &Shooter::bullet)
        .field("hp", &Shooter::hp)
        .field("speed", &Shooter::speed)
        .field("tint", &Shooter::tint)
        .field("waypoints", &Shooter::waypoints);
  }
};

// Pairs a list of references with a string and a vector, so that a zone loads differently from a
// soldier: its values are written out in full instead of coming from a template.
class Zone : public Component {
 public:
  Array<Ref<GameObject>> soldiers;
  Vec3 size{1, 1, 1};
  std::string label;
  static void describe(TypeBuilder<Zone>& t) {
    t.field("soldiers", &Zone::soldiers).field("size", &Zone::size).field("label", &Zone::label);
  }
};

// With the counts below this gives 15 * 200 = 3,000 objects, and the Player at the root makes
// 3,001. The file and the hand-built scene share these constants, so changing one resizes both
// alike.
constexpr int kMissions = 15;
constexpr int kSoldiersPerMission = 20;  // 3 objects each
constexpr int kZonesPerMission = 19;
constexpr int kPropsPerMission = 120;    // 1 + 60 + 19 + 120 = 200 objects per mission

// One copy is three nested objects, the soldier, its Gun and the Muzzle, holding 3 + 2 + 2 = 7
// components. The 300 soldiers of the scene therefore account for 900 objects and 2,100
// components.
std::string soldierTemplate() {
  return R"({"tag": "enemy", "components": [
  {"type": "Shooter", "fields": {"muzzle": "./Gun/Muzzle", "bullet": {"template": "bullet"}, "hp": 100,
                                  "speed": 6000, "tint": [1, 0.2, 0.1, 1]}},
  {"type": "Animation", "fields": {"clips": ["Standing_Fire_One_Shot", "Dead_2"]}},
  {"type": "Animator", "enabled": false}
], "children": [
  {"name": "Gun", "components": [{"type": "Animation", "fields": {"clips": ["Take 001"]}},
                                 {"type": "AudioSource", "fields": {"clip": "reload"}}],
   "children": [{"name": "Muzzle", "components": [{"type": "AudioSource", "fields": {"clip": "shot"}},
                                                  {"type": "Animator", "fields": {"controller": "flash"}}]}]}
]})";
}

// Writes the scene as JSON text. Any change to the objects or values here needs the same change in
// buildByHand(), or the baseline no longer builds the same scene.
std::string bigScene() {
  std::ostringstream s;
  s << "{\"objects\": [\n";
  for (int m = 0; m < kMissions; ++m) {
    if (m) s << ",\n";
    s << "{\"name\": \"Mission" << m << "\", \"active\": " << (m == 0 ? "true" : "false") << ", \"children\": [\n";
    // Soldier i points at Prop i and Prop i + 1 by relative path, and those props come later in
    // the file, so the loader meets references to objects it has not read yet. The last soldier
    // needs Prop20, so a mission must have at least 21 props.
    for (int i = 0; i < kSoldiersPerMission; ++i)
      s << "{\"template\": \"soldier\", \"name\": \"Soldier" << i << "\", \"transform\": {\"position\": [" << i * 3
        << ", 0, " << m * 10 << "], \"rotation\": [0, " << i * 17 << ", 0]}, \"overrides\": {\"#Shooter.target\": "
        << "\"/Player\", \"#Shooter.hp\": " << 50 + i << ", \"#Shooter.waypoints\": [\"../Prop" << i << "\", \"../Prop"
        << i + 1 << "\"]}},\n";
    // Soldiers and zones each end with a comma because something always follows them; the props
    // put theirs in front of every item but the first, which leaves none before the closing
    // bracket. A mission without props would leave a trailing comma and invalid JSON.
    for (int z = 0; z < kZonesPerMission; ++z)
      s << "{\"name\": \"Zone" << z << "\", \"transform\": {\"position\": [" << z << ", 0, 0], \"scale\": [4, 2, 4]},"
        << " \"components\": [{\"type\": \"Zone\", \"fields\": {\"label\": \"zone " << z << "\", \"size\": [4, 2, 4],"
        << " \"soldiers\": [\"../Soldier" << z % kSoldiersPerMission << "\", \"../Soldier" << (z + 1) % kSoldiersPerMission
        << "\"]}}, {\"type\": \"AudioSource\", \"fields\": {\"clip\": \"alarm\", \"volume\": 0.5}}]},\n";
    for (int p = 0; p < kPropsPerMission; ++p) {
      if (p) s << ",\n";
      // Tag, layer, rotation, scale and loop are spelled out here although buildByHand() leaves
      // them unset, so parsing them is part of the cost. Odd props get a third component, 60 of
      // the 120.
      s << "{\"name\": \"Prop" << p << "\", \"tag\": \"Untagged\", \"layer\": \"Default\", \"transform\": {\"position\": ["
        << p << ", 0, " << m << "], \"rotation\": [0, 0, 0, 1], \"scale\": [1, 1, 1]}, \"components\": ["
        << "{\"type\": \"Animation\", \"fields\": {\"clips\": [\"Run_Forward_Weapon\"], \"playAutomatically\": \"\"}}, "
        << "{\"type\": \"AudioSource\", \"fields\": {\"clip\": \"step\", \"volume\": 0.8, \"loop\": false}}"
        << (p % 2 ? ", {\"type\": \"Animator\", \"fields\": {\"controller\": \"idle\"}}" : "") << "]}";
    }
    s << "\n]}";
  }
  // The Player comes last, although every soldier's target is "/Player".
  s << ",\n{\"name\": \"Player\", \"tag\": \"Player\"}\n]}\n";
  return s.str();
}

// The synthetic content folder, written once per run.
const std::string& folder() {
  // The lambda runs on the first call only, and later calls return the same path. mkdtemp writes
  // the final name over the X's, so it needs a string it can modify. Each ofstream is a temporary
  // that closes at the end of its statement, so the files are complete before the path is handed
  // out.
  static const std::string path = [] {
    std::string pattern = (fs::temp_directory_path() / "bs_bench_scene_XXXXXX").string();
    std::string dir = mkdtemp(pattern.data());
    fs::create_directories(dir + "/scenes");
    fs::create_directories(dir + "/templates");
    std::ofstream(dir + "/project.json") << R"({"buildList": [{"index": 0, "name": "Big"}],
      "layers": {"0": "Default", "5": "UI"},
      "app": {"socialPage": "https://example.com/s", "privacyPolicy": "https://example.com/p",
              "otherGames": ["https://example.com/1", "https://example.com/2", "https://example.com/3", "https://example.com/4"]}})";
    std::ofstream(dir + "/templates/soldier.json") << soldierTemplate();
    std::ofstream(dir + "/templates/bullet.json") << R"({"tag": "enebullet", "components": [{"type": "AudioSource"}]})";
    std::ofstream(dir + "/scenes/Big.json") << bigScene();
    return dir;
  }();
  return path;
}

// The setup shared by the benchmarks that need an engine, made before their timed loops.
struct Game {
  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
  Game() {
    registerAllTypes(engine.types());
    engine.types().add<Shooter>("Shooter");
    engine.types().add<Zone>("Zone");
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, folder());
    content->install();
    // Loading the templates here keeps their cost out of the timed loops and lets the hand-built
    // baseline find them by path.
    content->templates().loadAll();
  }
};

// Assigns the counters instead of adding to them, so repeated calls leave the figures of one
// scene. It walks all the objects, so callers pause the timer around it.
void countScene(benchmark::State& state, const Scene& scene) {
  std::size_t components = 0;
  scene.forEachObject([&](const GameObject& o) { components += o.components().size(); });
  state.counters["objects"] = static_cast<double>(scene.objectCount());
  state.counters["components"] = static_cast<double>(components);
}

void BM_SceneLoad_ReadAndParse(benchmark::State& state) {
  Game game;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The document is local to the loop body, so freeing it is timed along with reading and
    // parsing.
    content::Document doc = game.content->readScene("Big");
    bytes = doc.text.size();
    benchmark::DoNotOptimize(doc.root.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["fileKiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SceneLoad_ReadAndParse)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_Build(benchmark::State& state) {
  Game game;
  // Parsed once outside the loop, so that only building is timed.
  content::Document doc = game.content->readScene("Big");
  // Declared outside the loop so that it can be freed while the timer is paused; a scene local to
  // the body would be destroyed after timing resumes.
  std::unique_ptr<Scene> scene;
  for (auto _ : state) {
    scene = game.content->buildScene(doc, "Big", 0);
    state.PauseTiming();
    countScene(state, *scene);
    scene.reset();  // freeing the last one is not building
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoad_Build)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_FileToFirstFrame(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    if (!game.engine.loadNow("Big")) state.SkipWithError("the scene did not load");
    // One frame is inside the timed part, so work that objects put off until their first frame
    // counts towards the goal.
    game.engine.frame(1.0f / 60.0f);
    state.PauseTiming();
    countScene(state, *game.engine.scene());
    game.engine.newScene("Empty");  // the next load does not pay for freeing this one
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoad_FileToFirstFrame)->Unit(benchmark::kMillisecond);

// ---- the shipped gameplay scenes ---------------------------------------------------------------------------------

// From a mission's button on the level-selection screen to the first frame of its gameplay scene, the work alone:
// the frame in which the button's launch loads the scene (the old scene's frame, then building the new one) and the
// new scene's first frame, where its objects start. The 5 s of the launch before it pass in frames that are not
// timed: they are the screen's own wait, not loading. The first visit of a run parses the scene's file; the
// visits after it read the file again but keep what was parsed when the text is the same.
double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void shippedLoad(benchmark::State& state, const char* scene, void (Level::*launch)(int32_t), bool firstVisit) {
  auto game = std::make_unique<bench::ShippedGame>();
  for (auto _ : state) {
    if (firstVisit) game = std::make_unique<bench::ShippedGame>();
    Engine& engine = game->engine;
    if (!engine.loadNow("LevelSelection")) state.SkipWithError("LevelSelection does not load");
    engine.frame(1.0f / 60.0f);
    Level* level = nullptr;
    engine.scene()->forEachComponent<Level>([&](Level& l) { level = &l; });
    if (!level) {
      state.SkipWithError("LevelSelection has no Level");
      break;
    }
    engine.post("mission button", [level, launch] { (level->*launch)(0); });
    double work = 0;
    for (int frame = 0; frame < 600 && engine.scene()->name() != scene; ++frame) {
      auto t0 = std::chrono::steady_clock::now();
      engine.frame(1.0f / 60.0f);
      if (engine.scene()->name() == scene) work += seconds(t0);
    }
    if (engine.scene()->name() != scene) {
      state.SkipWithError("the mission button did not load its scene");
      break;
    }
    auto t0 = std::chrono::steady_clock::now();
    engine.frame(1.0f / 60.0f);
    work += seconds(t0);
    state.SetIterationTime(work);
    state.counters["objects"] = static_cast<double>(engine.scene()->objectCount());
  }
}
void BM_SceneLoad_GamePlay(benchmark::State& state) {
  shippedLoad(state, "GamePlay", &Level::level_start, state.range(0));
}
BENCHMARK(BM_SceneLoad_GamePlay)
    ->ArgName("first_visit")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
void BM_SceneLoad_GamePlay2(benchmark::State& state) {
  shippedLoad(state, "GamePlay2", &Level::level_start2, state.range(0));
}
BENCHMARK(BM_SceneLoad_GamePlay2)
    ->ArgName("first_visit")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- baselines ----------------------------------------------------------------------------------------------

void BM_Baseline_ReadFileBytes(benchmark::State& state) {
  // Asking for the folder here writes the files before timing starts, even when this benchmark
  // runs alone.
  std::string path = folder() + "/scenes/Big.json";
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // str() copies the text out of the stream, so the floor includes one copy of the file in
    // memory as well as the read.
    benchmark::DoNotOptimize(text.str().size());
  }
}
BENCHMARK(BM_Baseline_ReadFileBytes)->Unit(benchmark::kMillisecond);

// The same objects, components and values as the file holds, made by hand in C++.
std::unique_ptr<Scene> buildByHand(Engine& engine, GameObject& soldierTemplate, GameObject& bulletTemplate) {
  auto scene = std::make_unique<Scene>(engine, "Big", 0);
  scene->beginBuild();
  // Made first, unlike in the file, because each shooter takes its address directly instead of a
  // path to be resolved later.
  GameObject& player = scene->create("Player");
  player.setTag("Player");
  for (int m = 0; m < kMissions; ++m) {
    GameObject& mission = scene->create("Mission" + std::to_string(m));
    mission.setActive(m == 0);
    std::vector<GameObject*> soldiers, props;
    for (int i = 0; i < kSoldiersPerMission; ++i) {
      // Quat::euler takes the same three angles the file writes as "rotation": [0, i * 17, 0].
      GameObject& s = scene->instantiate(soldierTemplate, {float(i * 3), 0, float(m * 10)}, Quat::euler(0, float(i * 17), 0));
      s.transform().setParent(&mission, false);
      s.setName("Soldier" + std::to_string(i));
      Shooter& shooter = *s.get<Shooter>();
      shooter.target = &player;
      shooter.hp = 50 + i;
      shooter.bullet = Prefab(&bulletTemplate);
      soldiers.push_back(&s);
    }
    for (int z = 0; z < kZonesPerMission; ++z) {
      GameObject& o = scene->create("Zone" + std::to_string(z), &mission);
      o.transform().setLocalPosition({float(z), 0, 0});
      o.transform().setLocalScale({4, 2, 4});
      Zone& zone = o.add<Zone>();
      zone.label = "zone " + std::to_string(z);
      zone.size = {4, 2, 4};
      // With 19 zones and 20 soldiers the last pair is 18 and 19, so the remainder never wraps at
      // these counts; it keeps the index in range if zones are added.
      zone.soldiers = {soldiers[z % kSoldiersPerMission], soldiers[(z + 1) % kSoldiersPerMission]};
      AudioSource& a = o.add<AudioSource>();
      a.clip = "alarm";
      a.volume = 0.5f;
    }
    for (int p = 0; p < kPropsPerMission; ++p) {
      GameObject& o = scene->create("Prop" + std::to_string(p), &mission);
      o.transform().setLocalPosition({float(p), 0, float(m)});
      o.add<Animation>().clips = {"Run_Forward_Weapon"};
      AudioSource& a = o.add<AudioSource>();
      a.clip = "step";
      a.volume = 0.8f;
      if (p % 2) o.add<Animator>().controller = "idle";
      props.push_back(&o);
    }
    // Waypoints wait until here because the props did not exist when the soldiers were made.
    // Soldier 19 takes props 19 and 20.
    for (int i = 0; i < kSoldiersPerMission; ++i)
      soldiers[i]->get<Shooter>()->waypoints = {props[i], props[i + 1]};
  }
  return scene;
}

void BM_Baseline_BuildInCode(benchmark::State& state) {
  Game game;
  // The same loaded templates the content build copies from, so both sides pay for the same kind
  // of instantiation. The references stay valid because `game` outlives the loop.
  GameObject& soldier = *game.engine.templates().find("/soldier");
  GameObject& bullet = *game.engine.templates().find("/bullet");
  std::unique_ptr<Scene> scene;
  for (auto _ : state) {
    scene = buildByHand(game.engine, soldier, bullet);
    state.PauseTiming();
    countScene(state, *scene);
    // Freed while paused, as in BM_SceneLoad_Build, so that the two times can be compared.
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Baseline_BuildInCode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
