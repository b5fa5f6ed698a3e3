// The driver's commands against a scene built from content in this process, where a test can see what the
// handlers did.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/driver/driver.h"
#include "content/content_fixture.h"
#include "platform/content/statics.h"
#include "platform/input/input.h"

namespace bs::test {
namespace {

using content::Json;

// Feeds command lines to a Driver and compares its JSON answers with the state of the engine, the
// scene and its components. The fixture loads this scene and makes a driver before each test, then
// run() hands over one line at a time under a rising line number. The scene's order and layout are
// part of the expectations: the inactive /Sleeping stands before /Counter, the three buttons each
// refuse or accept a press for a different reason, and the two buttons' positions give the tap
// coordinates.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [-300, 0], "sizeDelta": [200, 100]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [
        {"target": "/Counter", "component": "Counter", "method": "hit"},
        {"target": "/Counter", "component": "Counter", "method": "pick", "arg": 3}]}}
    ], "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Play"}}]}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [300, 0], "sizeDelta": [200, 100]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"interactable": false, "onClick": [
        {"target": "/Counter", "component": "Counter", "method": "hit"}]}}
    ]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "Button", "fields": {"onClick": [{"target": "/Counter", "component": "Counter", "method": "hit"}]}}
    ]}
  ]},
  {"name": "Sleeping", "active": false, "components": [{"type": "Counter"}, {"type": "Text"}]},
  {"name": "Counter", "components": [{"type": "Counter"}]},
  {"name": "Holder", "components": [{"type": "Holder"}], "children": [{"name": "Child"}]},
  {"name": "Body", "tag": "Player"}
]})";

class DriverTest : public ContentTest {
 protected:
  // The base fixture comes first because load() and the driver use what it sets up. The scene is
  // loaded before the driver is made, so the first command already finds its objects.
  void SetUp() override {
    ContentTest::SetUp();
    load(kScene);
    driver = std::make_unique<driver::Driver>(engine, content(), driver::DriverOptions{});
  }
  Json run(const std::string& line) {
    std::optional<Json> answer = driver->handle(line, ++lines);
    return answer ? *answer : Json("(no answer)");
  }
  // Looked up by path on each call, so it is the active counter and not the one on /Sleeping.
  Counter& counter() { return componentAt<Counter>("/Counter"); }

  std::unique_ptr<driver::Driver> driver;
  // Lines handed over through run() only; a direct call to handle() must bring its own number.
  int lines = 0;
};

// Play's onClick binds hit and then pick with the argument 3, so one press leaves one hit and a
// single pick of 3. The answer carries the frame after the press, which is why the counter can be
// read at once.
TEST_F(DriverTest, APressRunsTheHandlersInTheNextFrameAndAnswersAfterIt) {
  int64_t before = engine.clock().frameCount;
  Json a = run("press /Canvas/Play");
  EXPECT_EQ(a["ran"], true);
  EXPECT_EQ(a["result"], "ran");
  EXPECT_EQ(a["frame"], before + 1);
  EXPECT_EQ(counter().hits, 1);
  EXPECT_EQ(counter().picks, (std::vector<int32_t>{3}));
}

TEST_F(DriverTest, APressThatCannotRunSaysWhy) {
  // The whole object is compared, so an extra key would fail too. The refused press still ran a
  // frame: the count starts at 0 and the answer says 1.
  EXPECT_EQ(run("press /Canvas/Locked"), (Json{{"press", "/Canvas/Locked"}, {"ran", false},
                                               {"result", "button is not interactable"}, {"frame", 1}}));
  EXPECT_EQ(run("press /Canvas/Hidden")["result"], "button is not active");
  EXPECT_EQ(counter().hits, 0);
  // A button that refuses gives a result; an object without a Button, or a path that leads
  // nowhere, gives an error instead.
  EXPECT_EQ(run("press /Counter")["error"], "\"/Counter\" has no Button");
  EXPECT_EQ(run("press /Canvas/Nope")["error"],
            R"(no object at path "/Canvas/Nope": "/Canvas" has no child "Nope" (children: "Play", "Locked", "Hidden"))");
}

// A time scale of 0 stops scaled time, not frames, so the press still gets the frame its handlers
// run in.
TEST_F(DriverTest, ButtonsWorkWhileTheGameIsPaused) {
  engine.setTimeScale(0);
  EXPECT_EQ(run("press /Canvas/Play")["ran"], true);
  EXPECT_EQ(counter().hits, 1);
}

TEST_F(DriverTest, CallRunsAHandlerOfTheFirstActiveComponentOfThatType) {
  Json a = run("call Counter.hit");
  EXPECT_EQ(a["object"], "/Counter") << "the inactive /Sleeping comes first but is skipped";
  EXPECT_EQ(a["ran"], true);
  EXPECT_EQ(counter().hits, 1);
  EXPECT_EQ(componentAt<Counter>("/Sleeping").hits, 0);
  // The sign belongs to the argument: -4 must arrive as a negative integer. This call goes to the
  // same counter as the one above.
  run("call Counter.pick -4");
  EXPECT_EQ(counter().picks, (std::vector<int32_t>{-4}));
}

TEST_F(DriverTest, CallRefusesWhatNoButtonCouldBeBoundTo) {
  EXPECT_EQ(run("call Counter.pick")["error"], "Counter.pick takes an integer: call Counter.pick N");
  EXPECT_EQ(run("call Counter.hit 2")["error"], "Counter.hit takes no argument");
  EXPECT_EQ(run("call Counter.miss")["error"], R"(Counter has no handler "miss" (handlers: hit, pick(int)))");
  EXPECT_EQ(run("call Countr.hit")["error"], R"(unknown component type "Countr" (did you mean "Counter"?))");
  // The first 30 characters end just inside the bracket, so the list of handlers that follows can
  // change without breaking the test.
  EXPECT_EQ(run("call Holder.hit")["error"].get<std::string>().substr(0, 30), "Holder has no handler \"hit\" (h");
  // Also covers the call of hit with a surplus argument: it is refused before the handler runs,
  // not run with the argument dropped.
  EXPECT_EQ(counter().hits, 0);
}

TEST_F(DriverTest, ATapPressesTheButtonUnderTheFinger) {
  // Play is 200x100 reference pixels, 300 left of the middle of 1280x720.
  Json a = run("tap 0.2656 0.5");
  EXPECT_EQ(a["hit"], "/Canvas/Play");
  EXPECT_EQ(a["button"], "/Canvas/Play");
  EXPECT_EQ(a["ran"], true);
  EXPECT_EQ(counter().hits, 1);
  // Locked is centred 300 to the right of the middle: (640 + 300) / 1280 is about 0.7344.
  Json locked = run("tap 0.7344 0.5");
  EXPECT_EQ(locked["button"], "/Canvas/Locked");
  EXPECT_EQ(locked["result"], "button is not interactable");
  // At x 640 the point lies between the buttons, which span 240 to 440 and 840 to 1040, and at 72
  // from the top it is above both.
  Json miss = run("tap 0.5 0.1");
  EXPECT_EQ(miss["hit"], nullptr);
  EXPECT_EQ(miss["ran"], false);
  EXPECT_EQ(miss["result"], "no button there");
  EXPECT_EQ(counter().hits, 1);
}

TEST_F(DriverTest, SetWritesFieldsAsContentDoesAndGetReadsThemBackAsPaths) {
  // The answer to a set carries the value as get would report it, so most cases here need no
  // second command.
  EXPECT_EQ(run(R"(set /Holder Holder.target "/Counter")")["value"], "/Counter");
  EXPECT_EQ(componentAt<Holder>("/Holder").target.get(), &at("/Counter"));
  // "./Child" is resolved from the object that holds the field, so it reads back as the full path
  // /Holder/Child. A null entry keeps its place in the list.
  EXPECT_EQ(run(R"(set /Holder Holder.items ["./Child", null, "/Canvas/Play/Label"])")["value"],
            Json::parse(R"(["/Holder/Child", null, "/Canvas/Play/Label"])"));
  run(R"(set /Holder Holder.label "/Canvas/Play/Label")");
  // A reference to a component reads back with its type after a #, whereas a reference to an
  // object is the bare path.
  EXPECT_EQ(run("get /Holder Holder.label")["value"], "/Canvas/Play/Label#Text");
  run(R"(set /Holder Holder.tint [1, 0, 0])");
  // Three numbers make an opaque colour: the alpha left out reads back as 1.
  EXPECT_EQ(run("get /Holder Holder.tint")["value"], Json::parse("[1.0, 0.0, 0.0, 1.0]"));
  run("set /Holder Holder.speed 0.1");
  // Compared as text, since a single-precision 0.1 widened to a double would print as
  // 0.10000000149011612.
  EXPECT_EQ(run("get /Holder Holder.speed")["value"].dump(), "0.1");
}

TEST_F(DriverTest, WhatGetReportsCanBeSetBackUnchangedForEveryKindOfField) {
  // The bullet case below names this template, so the file has to exist before that set runs.
  folder.write("templates/shot.json", R"({"components": [{"type": "AudioSource"}]})");
  // What is sent in the command, and the JSON expected back. The two differ where a field takes a
  // shorter or looser form, as size does: {"x": 1, "y": 2} reads as [1.0, 2.0].
  struct Case {
    const char* field;
    const char* written;
    const char* reads;
  };
  const Case cases[] = {
      {"flag", "true", "true"},
      {"count", "-3", "-3"},
      {"speed", "0.25", "0.25"},
      {"title", R"("two words")", R"("two words")"},
      {"size", R"({"x": 1, "y": 2})", "[1.0, 2.0]"},
      {"offset", "[1, 2, 3]", "[1.0, 2.0, 3.0]"},
      {"turn", "[0, 0, 0, 1]", "[0.0, 0.0, 0.0, 1.0]"},
      {"tint", "[1, 0.5, 0]", "[1.0, 0.5, 0.0, 1.0]"},
      {"target", R"("./Child")", R"("/Holder/Child")"},
      {"label", R"("/Canvas/Play/Label")", R"("/Canvas/Play/Label#Text")"},
      {"counter", R"("/Counter")", R"("/Counter#Counter")"},
      {"weights", "[1, 2]", "[1.0, 2.0]"},
      {"labels", R"(["/Canvas/Play/Label"])", R"(["/Canvas/Play/Label#Text"])"},
      {"bullet", R"({"template": "shot"})", R"({"template": "shot"})"},
      {"bullet", "null", "null"},
  };
  for (const Case& c : cases) {
    std::string field = std::string("Holder.") + c.field;
    Json set = run("set /Holder " + field + " " + c.written);
    EXPECT_EQ(set["value"], Json::parse(c.reads)) << field << " " << c.written << ": " << set;
    // The reported value goes back as the text of a new command. For label that is
    // "/Canvas/Play/Label#Text", so set must accept the # form that get produces.
    Json again = run("set /Holder " + field + " " + set["value"].dump());
    EXPECT_EQ(again["value"], set["value"]) << field;
  }
}

TEST_F(DriverTest, SetRefusesWhatContentWouldRefuse) {
  EXPECT_EQ(run(R"(set /Holder Holder.count "many")")["error"], R"(expected an integer, got the string "many")");
  EXPECT_EQ(run(R"(set /Holder Holder.target "/Nowhere")")["error"],
            R"(no object at path "/Nowhere": there is no root object "Nowhere" (roots: "Canvas", "Sleeping", "Counter", "Holder", "Body"))");
  // The /1 in front points at the element at fault, counted from 0: "/Canvas" is fine and the 5 is
  // not.
  EXPECT_EQ(run(R"(set /Holder Holder.items ["/Canvas", 5])")["error"],
            "/1: expected a path for a Ref<GameObject> (or null), got the number 5");
  // Only the first 27 characters are compared, up to the space after the name; what follows is
  // left open.
  EXPECT_EQ(run("set /Holder Holder.cont 1")["error"].get<std::string>().substr(0, 27), "Holder has no field \"cont\" ");
}

TEST_F(DriverTest, GetShowsAnObjectWithEveryRegisteredField) {
  Json a = run("get /Canvas/Play");
  EXPECT_EQ(a["name"], "Play");
  EXPECT_EQ(a["tag"], "Untagged");
  EXPECT_EQ(a["activeInHierarchy"], true);
  EXPECT_EQ(a["children"], Json::parse(R"(["Label"])"));
  // An assertion, because the lines below index the third component. The components keep the order
  // of the content: RectTransform, Image, Button.
  ASSERT_EQ(a["components"].size(), 3u);
  EXPECT_EQ(a["components"][2]["type"], "Button");
  EXPECT_EQ(a["components"][2]["fields"]["onClick"],
            Json::parse(R"([{"target": "/Counter", "component": "Counter", "method": "hit"},
                            {"target": "/Counter", "component": "Counter", "method": "pick", "arg": 3}])"));
  EXPECT_EQ(run("get /Canvas/Hidden")["activeSelf"], false);
}

TEST_F(DriverTest, GetTellsWhereAShownElementIsOnTheScreenAsTapTakesPoints) {
  // Four fractions of the screen: left, top, right, bottom. Play spans 240 to 440 of 1280, so its
  // x values are 0.1875 and 0.34375.
  Json screen = run("get /Canvas/Play")["screen"];
  ASSERT_EQ(screen.size(), 4u);
  EXPECT_LT(screen[0].get<double>(), screen[2].get<double>());
  EXPECT_LT(screen[1].get<double>(), screen[3].get<double>());
  // Its middle is where a tap finds it; just outside its left edge a tap finds something else.
  double midX = (screen[0].get<double>() + screen[2].get<double>()) / 2;
  double midY = (screen[1].get<double>() + screen[3].get<double>()) / 2;
  EXPECT_EQ(run(fmt::format("tap {} {}", midX, midY))["button"], "/Canvas/Play");
  // A hundredth of the width is 12.8 reference pixels, enough to leave the button and land on
  // empty canvas.
  EXPECT_NE(run(fmt::format("tap {} {}", screen[0].get<double>() - 0.01, midY))["button"], "/Canvas/Play");
  // The key is left out, not set to null, for an inactive element and for an object that is no UI
  // element.
  EXPECT_FALSE(run("get /Canvas/Hidden").contains("screen"));
  EXPECT_FALSE(run("get /Holder").contains("screen"));
}

// A disabled component, an inactive object and a button that is not interactable each have their
// own result text, so this one must not be confused with the refusals of Locked and Hidden.
TEST_F(DriverTest, EnabledIsReadAndWrittenLikeAField) {
  EXPECT_EQ(run("get /Canvas/Play Button.enabled")["value"], true);
  run("set /Canvas/Play Button.enabled false");
  EXPECT_EQ(run("press /Canvas/Play")["result"], "button component is disabled");
}

// Paths come in scene order and include inactive objects, unlike call, which skips them. A known
// type that nothing uses gives an empty list, not an error.
TEST_F(DriverTest, FindListsObjectsWithTheComponentActiveOrNot) {
  EXPECT_EQ(run("find Counter")["paths"], Json::parse(R"(["/Sleeping", "/Counter"])"));
  EXPECT_EQ(run("find Button")["paths"], Json::parse(R"(["/Canvas/Play", "/Canvas/Locked", "/Canvas/Hidden"])"));
  EXPECT_EQ(run("find Animator")["paths"], Json::array());
}

TEST_F(DriverTest, TeleportPlacesThePlayersBody) {
  EXPECT_EQ(run("teleport 4 0.5 -2"), (Json{{"teleport", "/Body"}, {"position", Json::parse("[4.0, 0.5, -2.0]")}}));
  EXPECT_EQ(at("/Body").transform().position(), (Vec3{4, 0.5f, -2}));
  // The body is found by its tag and not by its name, so taking the tag away is enough to make the
  // next teleport fail.
  at("/Body").setTag("Untagged");
  EXPECT_EQ(run("teleport 0 0 0")["error"], "no object tagged \"Player\" in scene \"Main\"");
}

TEST_F(DriverTest, LookHoldsForEveryFrameTheDriverRunsAndMoveStaysSet) {
  run("move 0 1");
  run("look 2 -1");
  input().look = {};  // what the first-person body does each frame: it takes the look
  // The look was cleared by hand, so finding {2, -1} after this step shows that the driver wrote
  // it again for the frame.
  run("step 1");
  EXPECT_EQ(input().look, (Vec2{2, -1}));
  EXPECT_EQ(input().move, (Vec2{0, 1}));
  run("look 0 0");
  input().look = {};
  run("step 1");
  EXPECT_EQ(input().look, (Vec2{0, 0}));
  // The look is already zero here, but the move is still {0, 1} and has to be cleared by hand.
  input().move = {};
}

TEST_F(DriverTest, StaticsShowTheEngineValuesAndWhatTheGameRegistered) {
  int32_t score = 150;
  // The getter holds a reference to a local variable. The checks below are EXPECTs, which go on
  // after a failure, so the last line still replaces it.
  registerStatic("test.score", [&] { return score; });
  engine.setTimeScale(0);
  Json a = run("statics");
  EXPECT_EQ(a["timeScale"], 0.0);
  EXPECT_EQ(a["masterVolume"], 1.0);
  EXPECT_EQ(a["test.score"], 150);
  registerStatic("test.score", [] { return 0; });  // the getter's reference must not outlive this test
}

TEST_F(DriverTest, StepAndRunCountFramesOfTheFixedFrameTime) {
  EXPECT_EQ(run("step 5")["frame"], 5);
  // One second is 60 frames on top of the 5 already stepped. The clock is compared with a
  // tolerance because 1/60 has no exact binary form.
  EXPECT_EQ(run("run 1")["frame"], 65);
  EXPECT_NEAR(engine.clock().unscaledTime, 65.0 / 60.0, 1e-4);
}

TEST_F(DriverTest, MalformedLinesAndFailedCommandsNameTheLine) {
  run("step 1");
  EXPECT_EQ(run("stpe 1"), (Json{{"error", R"(line 2: unknown command "stpe" (did you mean "step"?))"}, {"line", 2}}));
  EXPECT_EQ(run("get /Nope")["line"], 3);
  EXPECT_FALSE(driver->finished());
  // Called directly, because run() would turn the missing answer into a string.
  EXPECT_FALSE(driver->handle("# a comment", 4).has_value());
}

}  // namespace
}  // namespace bs::test
