// Broken content is a load error that points at the value: file, line and column, the JSON pointer, and what
// was expected there. In each case '@' marks where the error must point (it is removed before loading).
#include <fmt/format.h>

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/document.h"

namespace bs::test {
namespace {

// Serves two tables. In kCases `scene` is a whole scene file and `pointer` runs from its root; in
// kBindingCases `scene` is a single button binding and `pointer` runs from that binding, with ""
// for the binding itself.
struct BrokenCase {
  const char* name;
  std::string scene;  // "@" marks the position the error names
  const char* pointer;
  // Compared as a prefix, so a row may stop early and leave out whatever the loader adds after it.
  const char* message;
};

// A scene with a canvas, a loading overlay, a counter and a holder, so the cases only add the broken part.
std::string scene(const std::string& holderFields, const std::string& extraObjects = "") {
  // Holder is the third root, so a case's fields sit under /objects/2/components/0/fields. Adding
  // or reordering roots here shifts that index, and changes the names some messages list, such as
  // the roots "Canvas", "Counter", "Holder".
  return R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [{"name": "Loading", "components": [{"type": "Image"}]}]},
  {"name": "Counter", "components": [{"type": "Counter"}]},
  {"name": "Holder", "components": [{"type": "Holder", "fields": {)" +
         holderFields + "}}]}" + extraObjects + "\n]}";
}

// For a misspelt key the mark stands before the key's value, not the key: in UnknownField it
// precedes "Hi" while the pointer ends in /txt. Where a member is absent, it stands before the
// object that lacks it, as in ObjectWithoutName. Layer 32 is the first index past 0..31, and
// 4294967296 is 2 to the power 32, too big for 32 bits.
const BrokenCase kCases[] = {
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": @"Txt"}]}]})",
     "/objects/0/components/0/type", R"(unknown component type "Txt" (did you mean "Text"?))"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"txt": @"Hi"}}]}]})",
     "/objects/0/components/0/fields/txt", R"(Text has no field "txt" (did you mean "text"?) (fields: text, color, fontSize))"},
    {"UnknownObjectKey", R"({"objects": [{"nmae": @"A"}]})", "/objects/0/nmae",
     R"(unknown key "nmae" (did you mean "name"?); expected one of "name", "tag", "layer", "active", "transform", "components", "children")"},
    {"UnknownComponentKey", R"({"objects": [{"name": "A", "components": [{"type": "Text", "feilds": @{}}]}]})",
     "/objects/0/components/0/feilds",
     R"(unknown key "feilds" (did you mean "fields"?); expected one of "type", "enabled", "fields")"},
    {"ObjectWithoutName", R"({"objects": [@{"tag": "enemy"}]})", "/objects/0", R"(an object needs a "name")"},
    {"SceneWithoutObjects", R"({"objcts": @[]})", "/objcts",
     R"(unknown key "objcts" (did you mean "objects"?); expected one of "objects")"},
    {"StringForANumber", R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"fontSize": @"big"}}]}]})",
     "/objects/0/components/0/fields/fontSize", R"(expected a number, got the string "big")"},
    {"FractionForAnInteger", scene(R"("count": @1.5)"), "/objects/2/components/0/fields/count",
     "expected an integer, got the number 1.5"},
    {"IntegerOutOfRange", scene(R"("count": @4294967296)"), "/objects/2/components/0/fields/count",
     "expected a 32-bit integer, got the number 4294967296 (out of range)"},
    {"NumberForAFlag", scene(R"("flag": @1)"), "/objects/2/components/0/fields/flag",
     "expected true or false, got the number 1"},
    {"ShortVector", scene(R"("offset": @[1, 2])"), "/objects/2/components/0/fields/offset",
     "expected a vector [x, y, z], got a list of 2"},
    {"BadElementOfAList", scene(R"("weights": [1, @"x"])"), "/objects/2/components/0/fields/weights/1",
     R"(expected a number, got the string "x")"},
    {"ColourMissingBlue", scene(R"("tint": @{"r": 1, "g": 0})"), "/objects/2/components/0/fields/tint",
     R"(expected a colour [r, g, b, a]: the member "b" is missing)"},
    {"PathThatNamesNothing", scene(R"("target": @"/Canvas/Loadin")"), "/objects/2/components/0/fields/target",
     R"(no object at path "/Canvas/Loadin": "/Canvas" has no child "Loadin" (children: "Loading"))"},
    {"RootThatDoesNotExist", scene(R"("target": @"/Canvs")"), "/objects/2/components/0/fields/target",
     R"(no object at path "/Canvs": there is no root object "Canvs" (roots: "Canvas", "Counter", "Holder"))"},
    {"PathAboveTheRoot", scene(R"("target": @"../..")"), "/objects/2/components/0/fields/target",
     R"(no object at path "../..": "/Holder" has no parent)"},
    {"PathWithoutAStart", scene(R"("target": @"Canvas")"), "/objects/2/components/0/fields/target",
     R"(no object at path "Canvas": a path starts with '/' (a root) or with ./ or ../ (from the object holding the field))"},
    {"NumberForAReference", scene(R"("target": @7)"), "/objects/2/components/0/fields/target",
     "expected a path for a Ref<GameObject> (or null), got the number 7"},
    {"ComponentMissingOnTheObject", scene(R"("label": @"/Canvas")"), "/objects/2/components/0/fields/label",
     R"("/Canvas" has no component for a Ref<Text> (it has: Canvas))"},
    {"ComponentOfTheWrongType", scene(R"("label": @"/Canvas/Loading#Image")"),
     "/objects/2/components/0/fields/label", R"(the Image on "/Canvas/Loading" does not fit a Ref<Text>)"},
    {"ExplicitComponentTypeMisspelt", scene(R"("label": @"/Canvas/Loading#Imag")"),
     "/objects/2/components/0/fields/label", R"(unknown component type "Imag" (did you mean "Image"?))"},
    {"TemplateThatDoesNotExist", scene(R"("bullet": {"template": @"nope"})"),
     "/objects/2/components/0/fields/bullet/template", "no template named \"nope\""},
    {"LayerNameMisspelt", R"({"objects": [{"name": "A", "layer": @"UIX"}]})", "/objects/0/layer",
     R"(no layer is named "UIX" (did you mean "UI"?))"},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": @32}]})", "/objects/0/layer", "layer 32 is outside 0..31"},
    {"BadRotation", R"({"objects": [{"name": "A", "transform": {"rotation": @[0, 0]}}]})", "/objects/0/transform/rotation",
     "expected a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w], got a list of 2"},
    {"UnknownTransformKey", R"({"objects": [{"name": "A", "transform": {"positon": @[0, 0, 0]}}]})",
     "/objects/0/transform/positon",
     R"(unknown key "positon" (did you mean "position"?); expected one of "position", "rotation", "scale")"},
};

// Counter.hit takes no argument and Counter.pick takes an integer, so the rows can give one too
// many or leave one out. A missing member has no value to point at: the mark then goes before the
// opening brace and the pointer is empty.
const BrokenCase kBindingCases[] = {
    {"MethodThatDoesNotExist",
     R"({"target": "/Counter", "component": "Counter", "method": @"hitt"})", "/method",
     R"(Counter has no method "hitt" (did you mean "hit"?) (methods: hit, pick(int)))"},
    {"ArgumentForAMethodWithoutOne", R"({"target": "/Counter", "component": "Counter", "method": "hit", "arg": @3})",
     "/arg", "Counter.hit takes no argument: remove \"arg\""},
    {"MissingArgument", R"(@{"target": "/Counter", "component": "Counter", "method": "pick"})", "",
     "Counter.pick takes an integer: the binding needs \"arg\""},
    {"TargetWithoutTheComponent", R"({"target": @"/Canvas", "component": "Counter", "method": "hit"})", "/target",
     R"("/Canvas" has no Counter)"},
    {"BindingWithoutAComponent", R"(@{"target": "/Counter", "method": "hit"})", "", "a button binding needs \"component\""},
};

class BrokenContent : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  // Takes the text by value because it strips the mark from its own copy. It returns void because
  // ASSERT_NE and FAIL leave with a plain return. An exception other than ContentError passes
  // through, and gtest reports it as a failure.
  void expectError(std::string text, const std::string& pointer, const std::string& message) {
    std::size_t mark = text.find('@');
    ASSERT_NE(mark, std::string::npos) << "the case marks no position";
    // Once the mark is erased, the character it preceded takes over its offset. In `[1, @"x"]` the
    // mark is at offset 4, and afterwards offset 4 holds the opening quote of "x". The position is
    // therefore worked out after the erase, on the same text the loader reads.
    text.erase(mark, 1);
    content::TextPosition want = content::positionOf(text, mark);
    folder.write("scenes/Main.json", text);
    try {
      content().loadScene("Main", 0);
      FAIL() << "the scene loaded";
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.file(), content::shownPath(folder.file("scenes/Main.json")));
      EXPECT_EQ(e.pointer(), pointer);
      EXPECT_EQ(e.message().substr(0, message.size()), message);
      EXPECT_EQ(e.line(), want.line) << e.what();
      EXPECT_EQ(e.column(), want.column) << e.what();
      // Rebuilt from e.message() and not from the row's text, which may hold just the start of the
      // message.
      EXPECT_EQ(std::string(e.what()),
                fmt::format("{}:{}:{}: {}: {}", e.file(), want.line, want.column, pointer, e.message()));
    }
  }
};

TEST_P(BrokenContent, NamesTheFileThePositionThePointerAndWhatWasExpected) {
  const BrokenCase& c = GetParam();
  expectError(c.scene, c.pointer, c.message);
}
// The row's name ends the test's name, so gtest needs it unique within the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, BrokenContent, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A suite of its own, so that the rows of kBindingCases go through the wrapping below and not
// through BrokenContent's test, which would load a bare binding as a scene.
class BrokenBinding : public BrokenContent {};
TEST_P(BrokenBinding, NamesTheBindingAndWhatIsWrongWithIt) {
  const BrokenCase& c = GetParam();
  // Makes the binding the first onClick entry of the button on the third root. The row's '@'
  // travels with it, so expectError finds the position in the finished file, where the binding
  // starts on the fifth line.
  std::string text = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}]},
  {"name": "Counter", "components": [{"type": "Counter"}]},
  {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
    )" + std::string(c.scene) + R"(
  ]}}]}
]})";
  expectError(text, std::string("/objects/2/components/0/fields/onClick/0") + c.pointer, c.message);
}
INSTANTIATE_TEST_SUITE_P(Handlers, BrokenBinding, ::testing::ValuesIn(kBindingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, ASyntaxErrorPointsAtTheCharacterThatBreaksIt) {
  std::string error = errorOf("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n");
  EXPECT_EQ(error, content::shownPath(folder.file("scenes/Main.json")) +
                       ":3:18: syntax error: syntax error while parsing object key - unexpected '}'; expected string literal");
}

TEST_F(ContentTest, ANumberTooBigToReadIsFoundInTheText) {
  std::string error = errorOf("{\"objects\": [\n  {\"name\": \"A\", \"transform\": {\"position\": [1e400, 0, 0]}}\n]}");
  EXPECT_EQ(error, content::shownPath(folder.file("scenes/Main.json")) + ":2:44: number overflow parsing '1e400'");
}

TEST_F(ContentTest, AnErrorInsideATemplateNamesTheTemplatesFile) {
  folder.write("templates/badge.json", R"({"components": [
  {"type": "Text", "fields": {"fontSize": "large"}}
]})");
  std::string error = errorOf(R"({"objects": [{"template": "badge"}]})");
  EXPECT_EQ(error, content::shownPath(folder.file("templates/badge.json")) +
                       ":2:43: /components/0/fields/fontSize: expected a number, got the string \"large\"");
}

// kProjectJson lists "Other" with index 1, but no scene file is written for it here. With no text
// to point into, the error gives just the path and the reason.
TEST_F(ContentTest, AMissingSceneFileIsAnErrorNamingIt) {
  try {
    content().loadScene("Other", 1);
    FAIL() << "loaded a scene that has no file";
  } catch (const content::ContentError& e) {
    EXPECT_EQ(std::string(e.what()), content::shownPath(folder.file("scenes/Other.json")) + ": cannot read the file");
  }
}

struct ProjectCase {
  const char* name;
  const char* edit_from;
  const char* edit_to;
  const char* message;
};

// edit_from must match kProjectJson character for character, or the row stops at the ASSERT_NE.
// The edits keep the JSON well formed, so that the refusal is about the content: ThreeOtherGames
// drops the first address with its comma and space, leaving 3 of 4, and the LayersApart rows
// insert a new key ahead of "app". Two listed scenes make the build index range 0..1, so 2 falls
// outside.
const ProjectCase kProjectCases[] = {
    {"UnknownKey", R"("layers")", R"("layer")", R"(unknown key "layer" (did you mean "layers"?))"},
    {"BuildIndexTwice", R"({"index": 1, "name": "Other"})", R"({"index": 0, "name": "Other"})",
     "build index 0 is given twice"},
    {"BuildIndexOutside", R"({"index": 1, "name": "Other"})", R"({"index": 2, "name": "Other"})",
     "build index 2 is outside 0..1"},
    {"LayerIndexOutside", R"("8": "NoBeamHit")", R"("32": "NoBeamHit")", R"("32" is not a layer index 0..31)"},
    {"LayerNameTwice", R"("8": "NoBeamHit")", R"("8": "UI")", R"(layer name "UI" is given twice)"},
    // The rule the opener holds to: a link the content passes with is one the game opens.
    {"AddressThatIsNoWebPage", R"("https://example.com/s")", R"("example.com/s")",
     R"(expected a web address (https:// and a host, no spaces or control characters), got "example.com/s")"},
    {"AddressWithNoHost", R"("https://example.com/s")", R"("https:///s")", R"(got "https:///s")"},
    {"AddressWithASpace", R"("https://example.com/s")", R"("https://example.com/a page")",
     R"(got "https://example.com/a page")"},
    {"AddressWithAControlCharacter", R"("https://example.com/s")", R"("https://example.com/s\u0001x")",
     R"(got "https://example.com/s\u0001x")"},
    {"ThreeOtherGames", R"("https://example.com/1", )", "", "expected a list of 4 web addresses, got a list of 3"},
    {"LayersApartNamesNoLayer", R"("app")", R"("layersApart": [["NoBeamHit", "Pellets"]], "app")",
     R"("Pellets" is not a layer named in "layers")"},
    {"LayersApartNotAPair", R"("app")", R"("layersApart": [["NoBeamHit"]], "app")",
     R"(expected a pair of layer names ["A", "B"], got a list of 1)"},
};

class BrokenProject : public ContentTest, public ::testing::WithParamInterface<ProjectCase> {};
TEST_P(BrokenProject, RefusesWithTheReason) {
  const ProjectCase& c = GetParam();
  std::string text = kProjectJson;
  std::size_t at = text.find(c.edit_from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::strlen(c.edit_from), c.edit_to);
  folder.write("project.json", text);
  try {
    // The constructor itself must refuse the project, so no scene is needed. By now the edited
    // text has replaced the project.json that SetUp wrote.
    content::Content broken(engine, folder.path());
    FAIL() << "the project loaded";
  } catch (const content::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    // The exact place is not compared, but the error must still name a line.
    EXPECT_GT(e.line(), 0) << e.what();
  }
}
INSTANTIATE_TEST_SUITE_P(Projects, BrokenProject, ::testing::ValuesIn(kProjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bs::test
