// The content that ships with the game: every template and scene loads, and the project settings hold what the
// game's code names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/type_list.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"
#include "platform/store/memory_store.h"

namespace bs::test {
namespace {

// Works on the real content directory with the game's own types and none of the test types, so
// content that names an unregistered component fails here.
class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    bs::log().clear();
    registerAllTypes(engine.types());
    engine.setStore(&store);
  }
  Engine engine;
  MemoryStore store;
};

TEST_F(ShippedContent, EveryTemplateAndSceneLoads) {
  try {
    content::Content content(engine, BS_CONTENT_DIR);
    // A problem arrives as an exception, which the handler below turns into a failure carrying its
    // message.
    content.checkAll();
    // Keeps the test from passing on a folder without templates.
    EXPECT_GT(content.templates().loadedCount(), 0u);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
}

TEST_F(ShippedContent, EverySceneRunsAFrameWithoutAnError) {
  content::Content content(engine, BS_CONTENT_DIR);
  // Installing connects the content to the engine's loading, so it has to come before loadNow can
  // find a scene by name.
  content.install();
  for (const std::string& name : content.project().buildList) {
    // loadNow answers just yes or no; the reason is in the log, so the log goes into the failure
    // message.
    ASSERT_TRUE(engine.loadNow(name)) << name << ": " << testing::PrintToString(bs::log().lines());
    engine.frame(1.0f / 60.0f);
    // rfind from position 0 can match at the start alone, which makes it a prefix test. take()
    // empties the log, so each line is blamed on the scene that wrote it.
    for (const std::string& line : bs::log().take()) EXPECT_NE(line.rfind("error", 0), 0u) << name << ": " << line;
  }
}

TEST_F(ShippedContent, TheBuildListStartsWithTheSplashAndHoldsEveryScreenTheGameLoads) {
  content::Content content(engine, BS_CONTENT_DIR);
  const auto& list = content.project().buildList;
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), "Splash");
  for (const char* name : {"MainMenu", "Garage", "LevelSelection", "GamePlay", "GamePlay2", "GameComplete", "GameOver"})
    EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
}

TEST_F(ShippedContent, TheLayersTheEngineAndTheBeamsNameExist) {
  content::Content content(engine, BS_CONTENT_DIR);
  const content::Layers& layers = content.project().layers;
  EXPECT_EQ(layers.find("Default"), 0);
  EXPECT_EQ(layers.find("TransparentFX"), 1);
  EXPECT_EQ(layers.find("Ignore Raycast"), 2);
  EXPECT_EQ(layers.find("Water"), 4);
  EXPECT_EQ(layers.find("UI"), 5);
  // Its exact number is left open; it just has to lie above the UI layer.
  EXPECT_GT(layers.find("NoBeamHit"), 5);
}

TEST_F(ShippedContent, InstallingGivesPhysicsTheLayerNames) {
  content::Content content(engine, BS_CONTENT_DIR);
  content.install();
  // nameToLayer takes no engine or content, so it can answer from the project's names only once
  // install() has passed them on.
  EXPECT_EQ(nameToLayer("NoBeamHit"), content.project().layers.find("NoBeamHit"));
  EXPECT_EQ(nameToLayer("UI"), 5);
}

// The game ships naming no web page (the studio names its own): every link's address is empty, so that no
// button opens a placeholder page. Installing replaces whatever addresses were there before.
TEST_F(ShippedContent, InstallingPublishesTheWebAddressesWhichNameNoPage) {
  content::AppSettings before;
  before.socialPage = "https://before.test/social";
  before.privacyPolicy = "https://before.test/privacy";
  before.otherGames.fill("https://before.test/game");
  content::setAppSettings(before);
  content::Content content(engine, BS_CONTENT_DIR);
  content.install();
  const content::AppSettings& app = content::appSettings();
  EXPECT_EQ(app.socialPage, "");
  EXPECT_EQ(app.privacyPolicy, "");
  for (const std::string& url : app.otherGames) EXPECT_EQ(url, "");
  EXPECT_EQ(engine.buildList(), content.project().buildList);
}

// The soldiers' and the guns' models are written by their generators from their tables: a hand edit of a template,
// or a change of a table not written out, shows here.
TEST(ShippedModels, AreWhatTheirGeneratorsWrite) {
  for (const char* tool : {"make_soldiers", "make_guns"}) {
    std::string command = std::string("python3 " BS_CONTENT_DIR "/../tools/") + tool + ".py --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/" << tool << ".py after changing its table";
  }
}

}  // namespace
}  // namespace bs::test
