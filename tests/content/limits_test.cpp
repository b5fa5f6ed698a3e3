// Content shaped to exhaust the loader: objects nested thousands deep and names as long as a file. Each is a load
// error or a quick answer, never a crash.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/object_builder.h"
#include "platform/content/values.h"

namespace bs::test {
namespace {

// A chain of objects `depth` deep: {"name": "L1", "children": [{"name": "L2", ...}]}.
std::string nested(int depth) {
  // Built with loops, so the helper itself needs no deep stack. Depth 2 gives {"objects":
  // [{"name": "L1", "children": [{"name": "L2", "children": []}]}]}; the innermost object has an
  // empty list, which must still load at the limit.
  std::string text = R"({"objects": [)";
  for (int i = 1; i <= depth; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 1; i <= depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(ContentTest, ObjectsNestUpToTheLimit) {
  load(nested(content::kMaxObjectDepth));
  std::string deepest;
  for (int i = 1; i <= content::kMaxObjectDepth; ++i) deepest += "/L" + std::to_string(i);
  EXPECT_TRUE(engine.scene()->find(deepest)) << deepest;
}

TEST_F(ContentTest, ObjectsNestedBeyondTheLimitAreALoadErrorNotAStackOverflow) {
  // One level too many checks the exact boundary; 50,000 is a depth at which recursion without a
  // limit could use up the stack.
  for (int depth : {content::kMaxObjectDepth + 1, 50'000}) {
    std::string error = errorOf(nested(depth));
    EXPECT_NE(error.find("objects nest deeper than 64 levels"), std::string::npos) << error.substr(0, 300);
    std::string pointer = "/objects/0";
    // /objects/0 is L1 and each step goes one object down. The loop stops one short of the limit,
    // so the pointer ends at the deepest allowed object and the error must name that object's
    // children list.
    for (int i = 1; i < content::kMaxObjectDepth; ++i) pointer += "/children/0";
    EXPECT_NE(error.find(pointer + "/children: "), std::string::npos) << "at the list that goes too deep";
  }
}

TEST_F(ContentTest, ATemplateNestedBeyondTheLimitIsALoadErrorToo) {
  std::string scene = nested(content::kMaxObjectDepth + 1);
  // A template file holds a single object, so this cuts off the opening {"objects": [ and the
  // final two characters ]} and leaves L1 with its descendants.
  folder.write("templates/tower.json", scene.substr(std::string(R"({"objects": [)").size(),
                                                    scene.size() - std::string(R"({"objects": [)").size() - 2));
  std::string error = errorOf(R"({"objects": [{"template": "tower"}]})");
  EXPECT_NE(error.find("tower.json"), std::string::npos) << error;
  EXPECT_NE(error.find("objects nest deeper than 64 levels"), std::string::npos) << error;
}

TEST(Suggestions, ALongMisspeltNameStillFindsItsNearMissAndAVeryLongOneFindsNone) {
  const std::vector<std::string> verbs = {"step", "run", "scene", "screenshot", "setkey"};
  EXPECT_EQ(content::closest("stpe", verbs), "step");
  EXPECT_EQ(content::closest("screenshto", verbs), "screenshot");
  EXPECT_EQ(content::closest("setkye", verbs), "setkey");
  // The long name starts with the same letter as four of the verbs, yet nothing is near enough,
  // and an empty string is the answer for no match.
  EXPECT_EQ(content::closest(std::string(1'000'000, 's'), verbs), "");
}

}  // namespace
}  // namespace bs::test
