// Loading scenes: deferred to the end of the frame, the old scene's calls go with it, and a bad index loads
// nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

// Plays scene changes through the engine with a loader that builds tiny scenes by name, to show
// when a requested load takes effect and what happens to the old scene's calls. Splash asks for
// the menu from a delayed call and LevelButtons from a button handler, while the tests advance
// frames with step and run. Menu calls are counted in a global because the component that makes
// them goes away with its scene.
int gMenuCalls = 0;

class Splash : public Component {
 public:
  void start() override { invoke("menu", 3.2f); }
  void menu() {
    ++gMenuCalls;
    loadScene("MainMenu");
  }
  static void describe(TypeBuilder<Splash>& t) { t.method("menu", &Splash::menu); }
};

class LevelButtons : public Component {
 public:
  Ref<GameObject> loading;
  bool afterRequest = false;
  void back() {
    loadScene("MainMenu");
    loading->setActive(true);  // the handler's later steps still run
    // True only while the engine's current scene is still the one that owns this component, so a
    // load that swapped scenes at once would leave it false.
    afterRequest = engine().scene() == &scene();
  }
  static void describe(TypeBuilder<LevelButtons>& t) { t.method("back", &LevelButtons::back); }
};

// The completion screen's way: a label that shows its default until the screen's component writes it at its start.
class Banked : public Component {
 public:
  Ref<Text> label;
  void start() override { label->text = "1250"; }
};

class SceneLoadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gMenuCalls = 0;
    engine.setBuildList({"Splash", "MainMenu", "LevelSelection"});
    engine.setSceneLoader([this](Engine& e, const std::string& name, int index) {
      auto s = std::make_unique<Scene>(e, name, index);
      s->beginBuild();
      if (name == "Splash") s->create("Splash").add<Splash>();
      if (name == "LevelSelection") {
        GameObject& loading = s->create("loading");
        loading.setActive(false);
        s->create("Level").add<LevelButtons>().loading = &loading;
      }
      if (name == "MainMenu") {
        Text& label = s->create("Total").add<Text>();
        label.text = "0";
        s->create("Bank").add<Banked>().label = &label;
      }
      ++built;
      return s;
    });
  }
  int built = 0;
};

TEST_F(SceneLoadTest, LoadRequestedInAHandlerTakesEffectAfterItReturns) {
  ASSERT_TRUE(engine.loadNow("LevelSelection"));
  Scene* before = engine.scene();
  LevelButtons& level = *before->find("/Level")->get<LevelButtons>();
  // Held as a Ref because it is asked about after its scene has gone, when a plain reference could
  // not be.
  Ref<GameObject> loading = before->find("/loading");
  Button& back = before->create("Back").add<Button>();
  back.onClick.push_back({Ref<Component>(&level), level.type().method("back"), 0});

  engine.post("press Back", [&] { back.press(); });
  ASSERT_EQ(engine.scene(), before);
  // The handler's later steps ran in the old scene; at the end of the frame the new scene is up.
  step();
  EXPECT_EQ(engine.scene()->name(), "MainMenu");
  EXPECT_FALSE(loading.alive()) << "the old scene is gone";
}

TEST_F(SceneLoadTest, HandlerStepsAfterTheRequestSeeTheOldScene) {
  ASSERT_TRUE(engine.loadNow("LevelSelection"));
  Scene* before = engine.scene();
  LevelButtons& level = *before->find("/Level")->get<LevelButtons>();
  GameObject& loading = *before->find("/loading");
  // Called directly and with no step after it, so the load stays pending and the references into
  // the old scene remain valid.
  level.back();
  EXPECT_TRUE(loading.activeSelf());
  EXPECT_TRUE(level.afterRequest) << "still the same scene inside the handler";
  EXPECT_EQ(engine.scene(), before);
  EXPECT_TRUE(engine.loadPending());
}

TEST_F(SceneLoadTest, SplashLoadsTheMenuAfterItsDelayAndNotBefore) {
  ASSERT_TRUE(engine.loadNow("Splash"));
  // The call is due at 3.2 s: this stops at 3.15 s, and the next run ends at 3.25 s.
  run(3.15f, 0.01f);
  EXPECT_EQ(engine.scene()->name(), "Splash");
  run(0.1f, 0.01f);
  EXPECT_EQ(engine.scene()->name(), "MainMenu");
  EXPECT_EQ(gMenuCalls, 1);
}

// The window draws the scene as each frame leaves it: a scene loaded at the end of a frame, or before the first, is
// drawn next as it stands, so its components have started by then, whichever way the load came.
TEST_F(SceneLoadTest, ALoadedSceneHasStartedBeforeItsFirstPicture) {
  struct Case {
    const char* how;
    std::function<void(Engine&)> load;
  };
  for (const Case& c : {Case{"by name", [](Engine& e) { e.requestLoad("MainMenu"); }},
                        Case{"by build index", [](Engine& e) { e.requestLoad(1); }},
                        Case{"from a delayed call", [](Engine& e) { e.loadNow("Splash"); }},
                        Case{"at once, before a frame", [](Engine& e) { e.loadNow("MainMenu"); }}}) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(engine.loadNow("LevelSelection"));
    step();
    c.load(engine);
    for (int frame = 0; frame < 400 && engine.scene()->name() != "MainMenu"; ++frame) step();
    ASSERT_EQ(engine.scene()->name(), "MainMenu");
    EXPECT_EQ(engine.scene()->find("/Total")->get<Text>()->text, "1250") << "the first picture shows the default";
  }
}

TEST_F(SceneLoadTest, UnloadingCancelsTheOldScenesPendingCalls) {
  ASSERT_TRUE(engine.loadNow("Splash"));
  step();
  engine.requestLoad("LevelSelection");
  step();
  ASSERT_EQ(engine.scene()->name(), "LevelSelection");
  // Well past the 3.2 s delay, so a call that had outlived its scene would have fired by now.
  run(5.0f);
  EXPECT_EQ(gMenuCalls, 0) << "the splash's delayed call went with its scene";
  EXPECT_EQ(engine.scene()->name(), "LevelSelection");
}

TEST_F(SceneLoadTest, ABuildIndexThatDoesNotExistLoadsNothingAndIsLogged) {
  ASSERT_TRUE(engine.loadNow("LevelSelection"));
  Scene* before = engine.scene();
  // The build list has three names, so its indices are 0 to 2; the later request for 1 shows that
  // a refused load does not block the next.
  engine.requestLoad(7);
  step();
  EXPECT_EQ(engine.scene(), before);
  EXPECT_TRUE(bs::log().contains("error: no scene at build index 7"));
  engine.requestLoad(1);
  step();
  EXPECT_EQ(engine.scene()->name(), "MainMenu");
  EXPECT_EQ(engine.scene()->buildIndex(), 1);
}

TEST_F(SceneLoadTest, ASceneThatFailsToBuildLeavesTheRunningSceneAsItWas) {
  ASSERT_TRUE(engine.loadNow("LevelSelection"));
  Scene* before = engine.scene();
  // The name asked for is in the build list, so what fails here is the building and not the
  // lookup.
  engine.setSceneLoader([](Engine&, const std::string&, int) -> std::unique_ptr<Scene> { return nullptr; });
  engine.requestLoad("MainMenu");
  step();
  EXPECT_EQ(engine.scene(), before);
}

}  // namespace
}  // namespace bs::test
