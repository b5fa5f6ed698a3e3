// The engine's scene loader built on content: loads by name and build index, and a broken scene leaves the
// running one as it was with one log line that says why; a scene loaded again is built from its file as it is.
#include <gtest/gtest.h>

#include "content_fixture.h"

namespace bs::test {
namespace {

class SceneLoader : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    folder.write("scenes/Main.json", R"({"objects": [{"name": "Menu", "components": [{"type": "Text"}]}]})");
    folder.write("scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
    content().install();
  }
};

TEST_F(SceneLoader, LoadsScenesByNameAndByBuildIndex) {
  ASSERT_TRUE(engine.loadNow("Main"));
  EXPECT_EQ(engine.scene()->buildIndex(), 0);
  engine.requestLoad(1);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(engine.scene()->name(), "Other");
  EXPECT_TRUE(engine.scene()->find("/Elsewhere"));
}

TEST_F(SceneLoader, ABrokenSceneLeavesTheRunningSceneAndLogsWhy) {
  ASSERT_TRUE(engine.loadNow("Main"));
  Scene* running = engine.scene();
  folder.write("scenes/Other.json", R"({"objects": [
  {"name": "Elsewhere", "components": [{"type": "Txet"}]}
]})");
  bs::log().take();
  engine.requestLoad("Other");
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(engine.scene(), running);
  EXPECT_TRUE(engine.scene()->find("/Menu"));
  EXPECT_EQ(bs::log().take(),
            (std::vector<std::string>{"error: " + content::shownPath(folder.file("scenes/Other.json")) +
                                      ":2:49: /objects/0/components/0/type: unknown component type \"Txet\" (did you "
                                      "mean \"Text\"?)"}));
}

TEST_F(SceneLoader, AFailedLoadCanBeRetriedOnceTheFileIsMended) {
  folder.write("scenes/Other.json", "{\"objects\": [");
  EXPECT_FALSE(engine.loadNow("Other"));
  folder.write("scenes/Other.json", R"({"objects": []})");
  EXPECT_TRUE(engine.loadNow("Other"));
}

TEST_F(SceneLoader, EachLoadBuildsAFreshSceneFromTheFileAsItIsNow) {
  // The file is parsed once while its text stays the same, but nothing built from it is shared between loads.
  ASSERT_TRUE(engine.loadNow("Main"));
  engine.scene()->find("/Menu")->get<Text>()->text = "changed in play";
  ASSERT_TRUE(engine.loadNow("Main"));
  EXPECT_EQ(engine.scene()->find("/Menu")->get<Text>()->text, "");
  // An edit of the same length is an edit.
  folder.write("scenes/Main.json", R"({"objects": [{"name": "Mane", "components": [{"type": "Text"}]}]})");
  ASSERT_TRUE(engine.loadNow("Main"));
  EXPECT_FALSE(engine.scene()->find("/Menu"));
  EXPECT_TRUE(engine.scene()->find("/Mane"));
  // And a broken edit is the error it is, not the scene parsed before.
  folder.write("scenes/Main.json", R"({"objects": [{"name": "Mane", "components": [{"type": "Txet"}]}]})");
  EXPECT_FALSE(engine.loadNow("Main"));
}

}  // namespace
}  // namespace bs::test
