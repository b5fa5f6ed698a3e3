// Scenarios that run the real program headless: a script in, one JSON line out per command. Each scenario can be
// replayed by hand with the same script:
//   build/dev/beamstrike --headless --store /tmp/s.db [--content tests/driver/content] --script FILE
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/progress_keys.h"
#include "platform/content/document.h"

namespace bs::test {
namespace {

using content::Json;
namespace fs = std::filesystem;

// BS_BINARY_DIR has to be a string literal macro, since it is joined to the file name at compile
// time.
const std::string kBinary = BS_BINARY_DIR "/beamstrike";
// The fixtures are looked up beside this source file through __FILE__, so the tests need the
// source tree to be where it was when they were compiled.
const std::string kFixtureContent = (fs::path(__FILE__).parent_path() / "content").string();

// What one run of the program left behind. The status stays -1 if the command could not be started
// or did not end by a normal exit, so it never looks like a success by default.
struct Outcome {
  std::vector<Json> answers;
  int status = -1;
  std::string errors;  // standard error
};

// Gives each test a temporary folder of its own. `run` writes a script and builds the usual
// headless command; `collect` executes any command line and gathers the results. Several runs
// within one test share the store, which is how persistence is tested, but each overwrites the
// script and stderr files of the one before.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in the buffer it is given, so the pattern must be a writable
    // string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "bs_driver_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    store = dir + "/settings.db";  // a fresh store for every test
  }
  void TearDown() override {
    // The overload with an error code does not throw when the folder cannot be removed, so
    // cleaning up does not fail a test that passed.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the program on `script`; `args` come after --headless and --store.
  Outcome run(const std::string& script, const std::string& args = "", bool viaStdin = false) {
    std::string file = dir + "/script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely on disk before the program opens it.
    std::ofstream(file) << script;
    // Standard output goes to the pipe `collect` reads, so standard error is sent to a file
    // instead. `collect` reads that file by its fixed name: a command built by hand must redirect
    // to the same stderr.txt, or the errors will be empty or those of an earlier run.
    std::string command = kBinary + " --headless --store " + store + " " + args +
                          (viaStdin ? " < " + file : " --script " + file) + " 2>" + dir + "/stderr.txt";
    return collect(command);
  }
  // Reads the command's output to its end, then waits for it, then reads the error file. That
  // order matters: the error text is complete only once the process has ended.
  Outcome collect(const std::string& command) {
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "cannot start " << command;
      return out;
    }
    std::string line;
    // Reading by character puts no limit on a line's length, and `c` is an int so that EOF stays
    // distinct from every byte value.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      try {
        out.answers.push_back(Json::parse(line));
      } catch (const std::exception& e) {
        // A line that is not JSON fails the test but adds no answer, so the answers after it move
        // down by one index. Reading goes on, so the program is not left blocked on a full pipe.
        ADD_FAILURE() << "not one JSON line: " << line;
      }
      line.clear();
    }
    // The loop keeps a line only when it meets the newline; whatever is left here was cut short or
    // written without one.
    EXPECT_TRUE(line.empty()) << "an answer without its newline: " << line;
    // The status is that of the shell popen started, which for a pipeline is the status of its
    // last command.
    int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir + "/stderr.txt");
    std::stringstream text;
    text << err.rdbuf();
    out.errors = text.str();
    return out;
  }

  std::string dir;
  std::string store;
};

TEST_F(ProgramTest, StartsOnTheSplashSceneAndStepsFrames) {
  // Headless frames last 1/60 s here: 10 stepped frames and 0.5 s, which is 30 more, make frame 40
  // at 40/60 s. The time is compared with a tolerance because it is a floating-point value.
  Outcome o = run("scene\nstep 10\nrun 0.5\nscene\n");
  ASSERT_EQ(o.status, 0) << o.errors;
  ASSERT_EQ(o.answers.size(), 4u);
  EXPECT_EQ(o.answers[0], (Json{{"scene", "Splash"}, {"index", 0}}));
  EXPECT_EQ(o.answers[1]["frame"], 10);
  EXPECT_EQ(o.answers[2]["frame"], 40);
  EXPECT_NEAR(o.answers[2]["time"].get<double>(), 40.0 / 60.0, 1e-4);
}

// Mission 2's first zone woken and its soldiers' shots taken, then a scene that is not there. The game's own lines
// stay in the log that `log` reads; standard error gets them only with --verbose, and the error line either way.
TEST_F(ProgramTest, TheGamesOwnLogLinesReachStandardErrorOnlyWhenVerbose) {
  // The two teleports are 0.9 apart on the third coordinate, with time run between and after them.
  // `log` is asked only once and last, so its answer covers the whole run.
  const std::string script =
      "setkey Levelnumber 1\nload GamePlay\nrun 0.5\nteleport 410.586 -279.49 347.6887\nrun 0.2\n"
      "teleport 410.586 -279.49 348.5887\nrun 2.5\nload Nowhere\nlog\n";
  const std::string error = "error: scene \"Nowhere\" is not in the build list";
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    Outcome o = run(script, verbose ? "--verbose" : "");
    ASSERT_EQ(o.status, 0) << o.errors;
    std::vector<std::string> logged = o.answers.back()["log"].get<std::vector<std::string>>();
    // These two checks make sure the game really wrote lines of its own; without them the quiet
    // case would pass even if there had been nothing to hold back.
    ASSERT_GE(std::count(logged.begin(), logged.end(), "health"), 1) << "the soldiers' shots struck";
    ASSERT_EQ(std::count(logged.begin(), logged.end(), "Active"), 1);
    std::vector<std::string> printed;
    std::stringstream lines(o.errors);
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    // The whole of standard error is compared, in order: with --verbose it must equal the log line
    // for line, and without it hold the one error line and nothing else.
    EXPECT_EQ(printed, verbose ? logged : std::vector<std::string>{error});
  }
}

TEST_F(ProgramTest, GetAndSetReadAndWriteRegisteredFields) {
  // The commands build on each other: the third reads the whole object back to show that the
  // second changed it, and the fourth offers a string to a numeric field, which is refused with
  // the number of its script line.
  Outcome o = run(
      "get /Canvas/Title Text.text\n"
      "set /Canvas/Title Text.text \"Ready\"\n"
      "get /Canvas/Title\n"
      "set /Canvas/Title Text.fontSize \"big\"\n"
      "get /Canvas/Nope\n");
  ASSERT_EQ(o.status, 0) << o.errors;
  ASSERT_EQ(o.answers.size(), 5u);
  EXPECT_EQ(o.answers[0], (Json{{"path", "/Canvas/Title"}, {"field", "Text.text"}, {"value", "BEAMSTRIKE"}}));
  EXPECT_EQ(o.answers[1]["value"], "Ready");
  const Json& title = o.answers[2];
  EXPECT_EQ(title["layer"], 5);
  EXPECT_EQ(title["components"][1]["type"], "Text");
  EXPECT_EQ(title["components"][1]["fields"]["text"], "Ready");
  EXPECT_EQ(o.answers[3], (Json{{"error", "expected a number, got the string \"big\""}, {"line", 4}}));
  // The message names the deepest object that was found on the path and lists its children, so a
  // mistyped last part can be told from a wrong parent.
  EXPECT_EQ(o.answers[4]["error"], R"(no object at path "/Canvas/Nope": "/Canvas" has no child "Nope" (children: "Title"))");
}

TEST_F(ProgramTest, FindListsTheObjectsOfAType) {
  Outcome o = run("find Text\nfind Canvas\nfind Txt\n");
  ASSERT_EQ(o.answers.size(), 3u);
  EXPECT_EQ(o.answers[0], (Json{{"find", "Text"}, {"paths", {"/Canvas/Title"}}}));
  // Parsed from text so that the expected value is plainly an array of one element.
  EXPECT_EQ(o.answers[1]["paths"], Json::parse(R"(["/Canvas"])"));
  EXPECT_EQ(o.answers[2]["error"], R"(unknown component type "Txt" (did you mean "Text"?))");
}

TEST_F(ProgramTest, StoreKeysPersistInTheStoreFileBetweenRuns) {
  // A key not yet in the store reads as 0. The second run is a new process on the same file, so
  // the 5000 it reads can only have come from disk.
  Outcome first = run("key grandtotal\nsetkey grandtotal 5000\nsetkey lev7 7\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(first.answers[0], (Json{{"key", "grandtotal"}, {"value", 0}}));
  EXPECT_EQ(first.answers[1], (Json{{"key", "grandtotal"}, {"value", 5000}}));
  Outcome second = run("key grandtotal\nkeys\n");
  EXPECT_EQ(second.answers[0]["value"], 5000);
  const Json& keys = second.answers[1]["keys"];
  EXPECT_EQ(keys["lev7"], 7);
  // No command here sets Levelnumber, yet `keys` lists it: the answer covers the registered keys
  // and not just the written ones. Its size is compared with the registry, so a newly registered
  // key needs no change here.
  EXPECT_EQ(keys["Levelnumber"], 0);
  EXPECT_EQ(keys.size(), bs::keys::all().size())
      << "Levelnumber, gunnumber, btn, lev2..lev30, totalscore, grandtotal, gun1..gun4, rateus, cont, later guns";
}

TEST_F(ProgramTest, AMalformedLineIsAnsweredWithItsLineNumberAndTheRunGoesOn) {
  Outcome o = run("step 1\n\n# setting up\nstpe 2\nstep 1\n");
  ASSERT_EQ(o.status, 0) << o.errors;
  ASSERT_EQ(o.answers.size(), 3u);
  EXPECT_EQ(o.answers[1], (Json{{"error", R"(line 4: unknown command "stpe" (did you mean "step"?))"}, {"line", 4}}));
  EXPECT_EQ(o.answers[2]["frame"], 2);
}

// A runaway line (a script gone wrong, a stream of bytes) is answered as too long and costs no more memory than the
// longest command; the lines after it run. From a script, and in real time from standard input.
TEST_F(ProgramTest, ALineLongerThanAnyCommandIsAnsweredAndTheRunGoesOn) {
  // 3 << 20 is 3145728 characters, three times the limit of 1048576, so the line is far over it
  // and not just at the edge.
  const std::string tooLong = "set /Canvas/Title Text.text \"" + std::string(3 << 20, 'x') + "\"\n";
  const Json error = {{"error", "line 2: the line is longer than 1048576 bytes, the most a command takes"}, {"line", 2}};
  Outcome o = run("step 1\n" + tooLong + "step 1\n");
  ASSERT_EQ(o.status, 0) << o.errors;
  ASSERT_EQ(o.answers.size(), 3u);
  EXPECT_EQ(o.answers[1], error);
  EXPECT_EQ(o.answers[2]["frame"], 2);
  std::ofstream(dir + "/long.txt") << "scene\n" << tooLong << "scene\n";
  // Unsetting these variables keeps the program from opening a window when the tests run on a
  // desktop.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
  // The command is built by hand because `run` always passes --headless, and the real-time path
  // reads its input by other means.
  Outcome realTime = collect(noDisplay + kBinary + " --store " + store + " < " + dir + "/long.txt 2>" + dir +
                             "/stderr.txt");
  ASSERT_EQ(realTime.answers.size(), 3u) << realTime.errors;
  EXPECT_EQ(realTime.answers[1], error);
  EXPECT_EQ(realTime.answers[2]["scene"], "Splash");
}

// `run` is held to the frames `step` is: its seconds become frames at the driver's frame time.
TEST_F(ProgramTest, RunIsHeldToTheFramesStepIs) {
  // At 0.01 s a frame, 20000 s is 2000000 frames and is refused, 10 s is 1000 frames and runs, and
  // the step asks for just one frame more than the limit of 1000000.
  Outcome o = run("run 20000\nrun 10\nstep 1000001\n", "--dt 0.01");
  ASSERT_EQ(o.status, 0) << o.errors;
  ASSERT_EQ(o.answers.size(), 3u);
  EXPECT_EQ(o.answers[0]["error"], "run 20000 is 2000000 frames of 0.01 s, more than the 1000000 a command may run");
  EXPECT_EQ(o.answers[1]["frames"], 1000);
  EXPECT_NE(o.answers[2]["error"].get<std::string>().find("a number of frames (0..1000000)"), std::string::npos);
}

TEST_F(ProgramTest, UnderStrictAMalformedLineStopsTheRunWithAFailure) {
  // The malformed line is still answered before the program stops, hence two answers from three
  // lines. The exit status is 2, where broken content gives 1.
  Outcome o = run("step 1\nstep x\nstep 1\n", "--strict");
  EXPECT_EQ(o.status, 2);
  ASSERT_EQ(o.answers.size(), 2u) << "nothing after the malformed line runs";
  EXPECT_EQ(o.answers[1]["line"], 2);
}

TEST_F(ProgramTest, CommandsFromStandardInputAnswerTheSameAsFromAScript) {
  std::string script = "scene\nstep 3\nget /Canvas/Title Text.text\nstpe\nquit\nstep 100\n";
  Outcome fromFile = run(script);
  Outcome fromStdin = run(script, "", true);
  // Whole answers are compared, including the error for `stpe`, so both ways of reading must also
  // count lines alike. The five are scene, step, get, the error and quit.
  EXPECT_EQ(fromFile.answers, fromStdin.answers);
  ASSERT_EQ(fromStdin.answers.size(), 5u) << "nothing runs after quit";
  EXPECT_EQ(fromStdin.answers.back(), (Json{{"quit", true}}));
}

TEST_F(ProgramTest, TheLogCommandReturnsTheLinesWrittenSinceTheLastOne) {
  // A failed load is answered with loaded false, while its reason goes to the log. The first `log`
  // after the two loads returns both reasons and the next one is empty, since reading the log uses
  // it up.
  Outcome o = run("log\nload Elsewhere\nload 9\nlog\nlog\nscene\n", "--content " + kFixtureContent);
  ASSERT_EQ(o.status, 0) << o.errors;
  ASSERT_EQ(o.answers.size(), 6u);
  EXPECT_EQ(o.answers[0], (Json{{"log", Json::array()}}));
  EXPECT_EQ(o.answers[1]["loaded"], false);
  EXPECT_EQ(o.answers[3], (Json{{"log", {"error: scene \"Elsewhere\" is not in the build list",
                                         "error: no scene at build index 9"}}}));
  EXPECT_EQ(o.answers[4], (Json{{"log", Json::array()}}));
  EXPECT_EQ(o.answers[5], (Json{{"scene", "Main"}, {"index", 0}})) << "a scene that does not load leaves the running one";
}

TEST_F(ProgramTest, PressAndTapActOnButtonsTheWayAFingerWould) {
  Outcome o = run(
      "press /Canvas/Play\npress /Canvas/Locked\npress /Canvas/Hidden\npress /Canvas/Title\n"
      "tap 0.34375 0.5\ntap 0.5 0.9\n",
      "--content " + kFixtureContent);
  ASSERT_EQ(o.answers.size(), 6u);
  // A button that cannot be pressed still gets a result and a frame, while an object without a
  // Button is an error and gets none. So the presses take frames 1 to 3 and the tap below is frame
  // 4.
  EXPECT_EQ(o.answers[0], (Json{{"press", "/Canvas/Play"}, {"ran", true}, {"result", "ran"}, {"frame", 1}}));
  EXPECT_EQ(o.answers[1]["result"], "button is not interactable");
  EXPECT_EQ(o.answers[2]["result"], "button is not active");
  EXPECT_EQ(o.answers[3]["error"], "\"/Canvas/Title\" has no Button");
  // 0.34375 is 11/32, which binary floating point holds exactly, so the echoed position can be
  // compared for equality.
  EXPECT_EQ(o.answers[4], (Json{{"tap", Json::parse("[0.34375, 0.5]")}, {"hit", "/Canvas/Play"}, {"button", "/Canvas/Play"},
                                {"ran", true}, {"result", "ran"}, {"frame", 4}}))
      << "three presses ran a frame each; the refused one did not";
  EXPECT_EQ(o.answers[5]["hit"], nullptr);
}

TEST_F(ProgramTest, TeleportMovesThePlayerAndLoadChangesTheScene) {
  // Teleport works on whatever object is tagged Player in the running scene, so it fails in
  // Second, which has none. `load` takes a scene's name or its build index, and both forms are
  // used here.
  Outcome o = run("teleport 1 2 3\nget /Body\nload Second\nteleport 0 0 0\nload 0\n", "--content " + kFixtureContent);
  ASSERT_EQ(o.answers.size(), 5u);
  EXPECT_EQ(o.answers[0], (Json{{"teleport", "/Body"}, {"position", Json::parse("[1.0, 2.0, 3.0]")}}));
  EXPECT_EQ(o.answers[1]["position"], Json::parse("[1.0, 2.0, 3.0]"));
  EXPECT_EQ(o.answers[1]["tag"], "Player");
  EXPECT_EQ(o.answers[2], (Json{{"load", "Second"}, {"loaded", true}, {"scene", "Second"}, {"index", 1}}));
  EXPECT_EQ(o.answers[3]["error"], "no object tagged \"Player\" in scene \"Second\"");
  EXPECT_EQ(o.answers[4]["scene"], "Main");
}

TEST_F(ProgramTest, StaticsAndInputAnswers) {
  Outcome o = run("statics\nmove 0 1\nlook 1.5 0\n");
  ASSERT_EQ(o.answers.size(), 3u);
  EXPECT_EQ(o.answers[0]["timeScale"], 1.0);
  EXPECT_EQ(o.answers[0]["masterVolume"], 1.0);
  EXPECT_EQ(o.answers[1], (Json{{"move", Json::parse("[0.0, 1.0]")}}));
  // The 1.5 comes back whole: a look value is not cut to 1 in the answer.
  EXPECT_EQ(o.answers[2], (Json{{"look", Json::parse("[1.5, 0.0]")}}));
}

TEST_F(ProgramTest, ScreenshotSavesThePictureAsAPng) {
  std::string file = dir + "/splash.png";
  Outcome o = run("step 1\nscreenshot " + file + "\nscreenshot " + dir + "/no/such/folder/x.png\n");
  ASSERT_EQ(o.answers.size(), 3u);
  EXPECT_EQ(o.answers[1], (Json{{"screenshot", file}, {"width", 1280}, {"height", 720}})) << o.errors;
  std::ifstream png(file, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  // The length is passed so that all 8 bytes are compared. If the file was not written, the buffer
  // keeps its zeros and the comparison fails.
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // rfind with position 0 can match only at the start, so this checks that the error begins with
  // the prefix; the rest of the message is left open.
  EXPECT_EQ(o.answers[2]["error"].get<std::string>().rfind("screenshot: ", 0), 0u) << o.answers[2];
}

// Works on a copy of the fixture content inside the test's folder, so that a test can overwrite a
// file with a broken one without touching the source tree.
class BrokenContent : public ProgramTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates the folder the copy goes into.
    ProgramTest::SetUp();
    broken = dir + "/content";
    fs::copy(kFixtureContent, broken, fs::copy_options::recursive);
  }
  std::string broken;
};

TEST_F(BrokenContent, InTheFirstSceneStopsTheStartWithTheErrorAndAFailure) {
  std::ofstream(broken + "/scenes/Main.json") << "{\"objects\": [\n  {\"name\": \"A\", \"layer\": \"UIX\"}\n]}\n";
  Outcome o = run("scene\n", "--content " + broken);
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(o.answers.empty());
  // Places are line and column, both counted from 1, followed by the path within the JSON. Here
  // 2:26 is the opening quote of "UIX" on the second line of the text written above.
  EXPECT_NE(o.errors.find("broken content: " + broken +
                          "/scenes/Main.json:2:26: /objects/0/layer: no layer is named \"UIX\" (did you mean \"UI\"?)"),
            std::string::npos)
      << o.errors;
}

TEST_F(BrokenContent, InASceneLoadedLaterStopsTheStartToo) {
  std::ofstream(broken + "/scenes/Second.json") << R"({"objects": [{"name": "A", "components": [{"type": "Txet"}]}]})";
  // The script never loads Second, so a failure here shows that its content is read at the start
  // and not when the scene is first entered.
  Outcome o = run("scene\n", "--content " + broken);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.errors.find("scenes/Second.json:1:52: /objects/0/components/0/type: unknown component type \"Txet\""),
            std::string::npos)
      << o.errors;
}

TEST_F(BrokenContent, InTheProjectSettingsStopsTheStart) {
  std::ofstream(broken + "/project.json") << "{\"buildList\": [], \"layers\": {}, \"app\": {}}";
  Outcome o = run("scene\n", "--content " + broken);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.errors.find("project.json:1:15: /buildList: expected the build list"), std::string::npos) << o.errors;
}

TEST_F(BrokenContent, CheckReportsItAndSoundContentPasses) {
  // No --content is given, so the sound case checks the content the program finds by itself, not
  // the fixture. The verdict goes to standard error even when it is good.
  Outcome good = collect(kBinary + " --check 2>" + dir + "/stderr.txt");
  EXPECT_EQ(good.status, 0) << good.errors;
  EXPECT_NE(good.errors.find("is sound"), std::string::npos) << good.errors;
  std::ofstream(broken + "/scenes/Second.json") << "{\"objects\": [";
  Outcome bad = collect(kBinary + " --check --content " + broken + " 2>" + dir + "/stderr.txt");
  EXPECT_EQ(bad.status, 1);
  // The text written is 13 characters long, so column 14 is the place just past its end, where the
  // parser ran out of input.
  EXPECT_NE(bad.errors.find("Second.json:1:14: syntax error"), std::string::npos) << bad.errors;
}

// A thresholds file that does not read fails the check with its place; the game itself still starts on it, says so
// once, and plays on.
TEST_F(BrokenContent, AStarThresholdsFileThatDoesNotReadFailsTheCheckButNotTheGame) {
  std::ofstream(broken + "/stars.json") << "{\"missions\": [{\"mission\": 1}]}";
  Outcome check = collect(kBinary + " --check --content " + broken + " 2>" + dir + "/stderr.txt");
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.errors.find("stars.json:1:14: /missions: expected a list of 30 missions' thresholds, got 1 rows"),
            std::string::npos)
      << check.errors;
  Outcome game = run("scene\nlog\n", "--content " + broken);
  EXPECT_EQ(game.status, 0) << game.errors;
  ASSERT_EQ(game.answers.size(), 2u);
  // The whole answer is searched as text, so the message may stand anywhere among the logged
  // lines.
  EXPECT_NE(game.answers[1].dump().find("no star is earned until it reads"), std::string::npos) << game.answers[1];
}

// A link the game's opener would refuse does not pass the check: the check holds the opener's own rule.
TEST_F(BrokenContent, CheckRefusesALinkTheGameWouldNotOpen) {
  std::ifstream in(broken + "/project.json");
  std::stringstream text;
  // The file is read completely into memory before it is opened for writing below, which empties
  // it.
  text << in.rdbuf();
  std::string project = text.str();
  const std::string page = "https://example.com/privacy";
  // The space is what makes the address invalid. If the fixture no longer held this link, find
  // would return npos and replace would throw, so the test cannot pass by changing nothing.
  project.replace(project.find(page), page.size(), "https://example.com/privacy policy");
  std::ofstream(broken + "/project.json") << project;
  Outcome o = collect(kBinary + " --check --content " + broken + " 2>" + dir + "/stderr.txt");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.errors.find("/app/privacyPolicy: expected a web address"), std::string::npos) << o.errors;
}

// The program copied elsewhere: it finds content only beside itself, in the order the places are named.
class MovedProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    program = dir + "/bin/beamstrike";
    fs::create_directories(dir + "/bin");
    // copy_file carries the file's permissions over, so the copy can be executed.
    fs::copy_file(kBinary, program);
  }
  // The store is passed although --check needs no saved values, so that a test can see whether the
  // program created it.
  Outcome check() { return collect(program + " --check --store " + store + " 2>" + dir + "/stderr.txt"); }
  std::string program;
};

TEST_F(MovedProgram, WithoutContentBesideItNamesThePlacesItLookedInAndStops) {
  Outcome o = check();
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.errors.find("cannot find the game's content (a folder with project.json); looked in:\n  " + dir +
                          "/bin/content\n  " + dir + "/share/beamstrike/content\n"),
            std::string::npos)
      << o.errors;
  EXPECT_FALSE(fs::exists(store)) << "a program that cannot start opened its store";
}

TEST_F(MovedProgram, FindsTheContentOfAnInstalledPrefixOrAnUnpackedArchive) {
  // The order matters: in the second round the share folder is still there, so finding bin/content
  // named in the output shows that the place beside the program wins.
  for (const std::string& place : {dir + "/share/beamstrike/content", dir + "/bin/content"}) {
    fs::create_directories(place);
    fs::copy(kFixtureContent, place, fs::copy_options::recursive);
    Outcome o = check();
    EXPECT_EQ(o.status, 0) << o.errors;
    EXPECT_NE(o.errors.find("content in " + place + " is sound"), std::string::npos) << o.errors;
  }
}

TEST_F(MovedProgram, ReportsTheProjectVersion) {
  // The version is plain text and not JSON, so it is sent to a file; left on the pipe, `collect`
  // would report it as a bad line.
  Outcome o = collect(program + " --version > " + dir + "/version.txt 2>" + dir + "/stderr.txt");
  std::ifstream in(dir + "/version.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(line, "beamstrike " BS_PROJECT_VERSION);
}

TEST_F(ProgramTest, WithoutHeadlessOrADisplayItRunsInRealTimeAndEndsWithItsInput) {
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
  // The program is last in the pipeline, so both the status and the redirected errors are its own
  // and not printf's.
  Outcome o = collect("printf 'scene\\n' | " + noDisplay + kBinary + " --store " + store + " 2>" + dir + "/stderr.txt");
  EXPECT_EQ(o.status, 0);
  ASSERT_EQ(o.answers.size(), 1u);
  EXPECT_EQ(o.answers[0]["scene"], "Splash");
  EXPECT_NE(o.errors.find("running without a window"), std::string::npos) << o.errors;
  // /dev/null ends at once: input without a single command is a normal end, with status 0 and no
  // answers.
  Outcome empty = collect(noDisplay + kBinary + " --store " + store + " </dev/null 2>" + dir + "/stderr.txt");
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.answers.empty());
}

}  // namespace
}  // namespace bs::test
