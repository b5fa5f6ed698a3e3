// The generic jump to a scene by build index: a log line, then the load, or nothing for an index not in the list.
#include "flow/jump_scene.h"
#include "flow_fixture.h"

namespace bs::test {
namespace {

class JumpSceneTest : public FlowTest {};

TEST_F(JumpSceneTest, LogsTheIndexAndLoadsThatSceneOfTheBuildList) {
  JumpScene& jump = object("Door").add<JumpScene>();
  jump.scene_index = 3;
  play();
  step();
  press(jump, "ChangeScene");
  EXPECT_EQ(bs::log().lines(), std::vector<std::string>{"SceneChange:3"});
  step();
  EXPECT_EQ(loads, (std::vector<Load>{{"LevelSelection", now()}}));
}

TEST_F(JumpSceneTest, AnIndexOutsideTheBuildListLoadsNothingAndThePlatformSaysSo) {
  for (int32_t index : {8, -1}) {
    bs::log().clear();
    JumpScene& jump = object("Door").add<JumpScene>();
    jump.scene_index = index;
    press(jump, "ChangeScene");
    step();
    EXPECT_EQ(bs::log().lines(), (std::vector<std::string>{"SceneChange:" + std::to_string(index),
                                                           "error: no scene at build index " + std::to_string(index)}));
  }
  EXPECT_TRUE(loads.empty());
}

}  // namespace
}  // namespace bs::test
