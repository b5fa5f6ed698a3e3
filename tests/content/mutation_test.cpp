// Damaged content never crashes the loader: every mutation of a valid scene either loads or is a ContentError.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/math/random.h"

namespace bs::test {
namespace {

// The scene mixes a layer name, object and component references, a null, a template copy with
// overrides and a button binding, so edits can land in many different parts of the loader.
constexpr const char* kValid = R"({"objects": [
  {"name": "Holder", "tag": "enemy", "layer": "UI", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
   "components": [{"type": "Holder", "fields": {"count": 3, "target": "/Canvas/Loading", "label": "./Label",
     "items": ["/Canvas", "./Label", null], "labels": ["./Label#Text"], "tint": [1, 0, 0, 1],
     "bullet": {"template": "shot"}}}],
   "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "hp"}}]},
                {"template": "shot", "name": "Copy", "overrides": {"#Holder.count": 2, "#active": false}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Loading", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "/Counter", "component": "Counter", "method": "pick", "arg": 1}]}}]}]},
  {"name": "Counter", "components": [{"type": "Counter"}]}
]})";

TEST_F(ContentTest, EveryMutationOfAValidSceneLoadsOrIsAContentError) {
  // The template refers to itself through a field, not through a child, so it can be built.
  folder.write("templates/shot.json", R"({"components": [{"type": "Holder", "fields": {"bullet": {"template": "shot"}}}]})");
  // The unedited scene has to load first; otherwise the refusals below would say nothing about the
  // edits.
  ASSERT_EQ(errorOf(kValid), "");
  const std::string valid = kValid;
  // Besides JSON punctuation and path characters there is a number beyond float range, an escaped
  // null character, a byte that is invalid in UTF-8, and whole keys that can turn up twice or in
  // the wrong place.
  const std::string pieces[] = {"\"", "{", "}", "[", "]", ",", ":", "/", "#", ".", "..", "null", "-1", "1e40", "\\u0000",
                                "\xff", "\"template\": \"shot\"", "\"name\": \"\""};
  // A fixed seed repeats the same edits on each run, so a failure can be reproduced and the counts
  // at the end stay stable.
  Random rng(7);
  int loaded = 0, refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = valid;
    // The upper bound is exclusive, as the indexing of pieces relies on, so this makes one to
    // three edits. Three erases take at most 33 characters, far fewer than the scene has, so the
    // text never runs empty and each position stays valid.
    int edits = 1 + rng.rangeInt(0, 3);
    for (int e = 0; e < edits; ++e) {
      auto at = static_cast<std::size_t>(rng.rangeInt(0, static_cast<int32_t>(text.size())));
      switch (rng.rangeInt(0, 3)) {
        case 0: text.erase(at, static_cast<std::size_t>(rng.rangeInt(1, 12))); break;
        case 1: text.insert(at, pieces[rng.rangeInt(0, std::size(pieces))]); break;
        default: text.replace(at, 1, pieces[rng.rangeInt(0, std::size(pieces))]); break;
      }
    }
    folder.write("scenes/Main.json", text);
    try {
      content().loadScene("Main", 0);
      ++loaded;
    } catch (const content::ContentError& e) {
      ++refused;
      // A refusal must also say which file it is about.
      EXPECT_FALSE(e.file().empty()) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a content error: " << e.what() << "\n" << text;
    }
  }
  // The two bounds keep the test from passing when nearly every mutation falls on one side.
  EXPECT_GT(refused, 1000);
  EXPECT_GT(loaded, 10) << "some mutations (in names and texts) still make a valid scene";
}

}  // namespace
}  // namespace bs::test
