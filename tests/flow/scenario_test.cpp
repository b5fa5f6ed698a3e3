// The front-end screens played through the real program, headless, on a fresh store each time: a script in, one
// JSON answer per command out. A failing scenario can be replayed by hand with the same script:
//   build/dev/beamstrike --headless --store /tmp/s.db --script FILE
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/document.h"

namespace bs::test {
namespace {

using content::Json;
namespace fs = std::filesystem;

const std::string kBinary = BS_BINARY_DIR "/beamstrike";

class Scenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
    // literal. The name is then copied into dir.
    std::string pattern = (fs::temp_directory_path() / "bs_flow_XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override {
    // With an error code, a directory that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the program on `script` with a store of its own (and `options` on its command line); the answers, one
  // per command.
  std::vector<Json> play(const std::string& script, const std::string& options = "") {
    std::string file = dir + "/script.txt";
    std::ofstream(file) << script;
    std::string command = kBinary + " --headless --strict --store " + dir + "/settings.db " + options + " --script " +
                          file + " 2>" + dir + "/stderr.txt";
    std::vector<Json> answers;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "cannot start " << command;
      return answers;
    }
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      answers.push_back(Json::parse(line));
      line.clear();
    }
    status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stderrText();
    return answers;
  }
  // A copy of the shipped content that names a page for every link (the shipped content names none, and its
  // links do not show), for the program's --content.
  std::string contentNamingPages() const {
    fs::path copy = fs::path(dir) / "content";
    fs::copy(BS_CONTENT_DIR, copy, fs::copy_options::recursive);
    Json project = Json::parse(std::ifstream(copy / "project.json"));
    project["app"] = {{"socialPage", "https://studio.test/social"},
                      {"privacyPolicy", "https://studio.test/privacy"},
                      {"otherGames", {"https://store.test/1", "https://store.test/2", "https://store.test/3",
                                      "https://store.test/4"}}};
    std::ofstream(copy / "project.json") << project.dump(2);
    return copy.string();
  }
  std::string stderrText() const {
    std::ifstream err(dir + "/stderr.txt");
    std::stringstream text;
    text << err.rdbuf();
    return text.str();
  }

  std::string dir;
  int status = -1;
};

// The answer to the command on line `n` (from 1) of a script without blank or comment lines; a copy, so that a
// key it lacks reads as null.
Json line(const std::vector<Json>& answers, std::size_t n) {
  // Zero is tested first because n - 1 would wrap round to a huge index. An answer that did not
  // come reads as null, so a comparison with a real value fails instead of reading past the end.
  return n >= 1 && n <= answers.size() ? answers[n - 1] : Json();
}

TEST_F(Scenario, FromLaunchToTheGarage) {
  // The runs stop on either side of each delay: 3.15 s and 3.25 s around the splash's 3.2 s, then
  // 3.9 s and 4.1 s after the press around the load's 4 s. The trailing numbers are the ones given
  // to line() below, so adding a command means renumbering what follows.
  auto a = play(
      "run 3.15\n"                        // 1
      "scene\n"                           // 2
      "run 0.1\n"                         // 3
      "scene\n"                           // 4
      "step 1\n"                          // 5
      "press /Canvas/Play\n"              // 6
      "get /Canvas/Loading\n"             // 7
      "get /Canvas/Type\n"                // 8
      "run 3.9\n"                         // 9
      "scene\n"                           // 10
      "run 0.2\n"                         // 11
      "scene\n");                         // 12
  EXPECT_EQ(line(a, 2)["scene"], "Splash") << "not before 3.2 s";
  EXPECT_EQ(line(a, 4)["scene"], "MainMenu");
  EXPECT_EQ(line(a, 6)["result"], "ran");
  EXPECT_EQ(line(a, 7)["activeSelf"], true) << "the loading overlay";
  EXPECT_EQ(line(a, 8)["activeSelf"], false) << "the briefing panel goes with play";
  EXPECT_EQ(line(a, 10)["scene"], "MainMenu") << "not before 4 s";
  EXPECT_EQ(line(a, 12)["scene"], "Garage");
}

TEST_F(Scenario, TheRatingPromptOnTheFirstAndFourthVisitAndItsButtonClosesIt) {
  std::string script;
  // Four commands a visit, so with visits counted from 0 the panel is answer 3 + 4 * visit and the
  // counter 4 + 4 * visit. The last visit uses 15 and 16, which leaves 17 and 18 for the closing
  // button.
  for (int visit = 1; visit <= 4; ++visit) script += "load LevelSelection\nstep 1\nget /Canvas/Rate activeSelf\nkey rateus\n";
  // The fourth visit has just brought the prompt up, so its button is active and can be pressed.
  script += "press /Canvas/Rate/Box/Later\nget /Canvas/Rate\n";
  // "get PATH activeSelf" is not a field: read the object instead.
  for (std::size_t p; (p = script.find(" activeSelf")) != std::string::npos;) script.erase(p, 11);
  auto a = play(script);
  std::vector<bool> shown;
  std::vector<int> counted;
  for (int visit = 0; visit < 4; ++visit) {
    shown.push_back(line(a, 3 + 4 * visit)["activeSelf"].get<bool>());
    counted.push_back(line(a, 4 + 4 * visit)["value"].get<int>());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
  // The counter rises on visits that show no prompt too; the prompt depends on this stored count,
  // which is why all visits share one store.
  EXPECT_EQ(counted, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(line(a, 17)["result"], "ran");
  EXPECT_EQ(line(a, 18)["activeSelf"], false);
}

TEST_F(Scenario, MissionButtonsOpenExactlyForKeysThatHoldTheirNumber) {
  // Keys 2, 12 and 30 hold their own number. Keys 5, 11 and 9 hold 7, 0 and 10, so a test for "not
  // zero" or "at least the number" would wrongly open mission 5 or 9.
  std::string script = "setkey lev2 2\nsetkey lev5 7\nsetkey lev12 12\nsetkey lev30 30\nsetkey lev11 0\nsetkey lev9 10\n"
                       "load LevelSelection\nstep 1\n";
  // Six keys, the load and the step come first, so mission m is answer 8 + m, from 9 to 38.
  for (int m = 1; m <= 30; ++m) script += "get /Canvas/Missions/Mission" + std::to_string(m) + " Button.interactable\n";
  auto a = play(script);
  std::vector<int> open;
  for (int m = 1; m <= 30; ++m)
    if (line(a, 8 + static_cast<std::size_t>(m))["value"] == true) open.push_back(m);
  // Mission 1 is open without a key, and the missions whose keys were not set stay locked.
  EXPECT_EQ(open, (std::vector<int>{1, 2, 12, 30}));
}

TEST_F(Scenario, TwoMissionPressesWithinFiveSecondsStartTheFirstMission) {
  // Mission 9 is unlocked first, so only the pending load can be what turns its press away. The
  // runs add up to 4.9 s and then 5.1 s after the first press; if the second press restarted the
  // delay, the load would come at 7 s.
  auto a = play(
      "setkey rateus 1\n"                            // 1  no prompt
      "setkey lev9 9\n"                              // 2
      "load LevelSelection\n"                        // 3
      "step 1\n"                                     // 4
      "press /Canvas/Missions/Mission1\n"            // 5
      "run 2\n"                                      // 6
      "tap 0.56 0.43\n"                              // 7  where mission 9 is: the overlay is in the way
      "press /Canvas/Missions/Mission9\n"            // 8  a press past the overlay is ignored as well
      "key Levelnumber\n"                            // 9
      "run 2.9\n"                                    // 10
      "scene\n"                                      // 11
      "run 0.2\n"                                    // 12
      "scene\n"                                      // 13
      "step 1\n"                                     // 14
      "get /Missions/Mission1\n"                     // 15
      "get /Missions/Mission2\n");                   // 16
  // A tap goes to whatever lies on top at that point, here the overlay, and so finds no button.
  // The press command names its button and gets past the overlay, which is why both are tried.
  EXPECT_EQ(line(a, 7)["hit"], "/Canvas/Loading");
  EXPECT_EQ(line(a, 7)["button"], nullptr);
  // "ran" says only that the handler was called. That it changed nothing shows in the next answer,
  // where the stored mission is still the first one's 0.
  EXPECT_EQ(line(a, 8)["result"], "ran");
  EXPECT_EQ(line(a, 9)["value"], 0);
  EXPECT_EQ(line(a, 11)["scene"], "LevelSelection");
  EXPECT_EQ(line(a, 13)["scene"], "GamePlay") << "5 s after the first press";
  EXPECT_EQ(line(a, 15)["activeSelf"], true);
  EXPECT_EQ(line(a, 16)["activeSelf"], false);
}

TEST_F(Scenario, TheCompletionScreenBanksOnceHoweverLongItStaysUp) {
  // The first visit banks the bonus alone on an empty store. The keys are then set again in the
  // same running program, so the second visit must start from the stored 1000 and not from a sum
  // kept from the first: 1000 + 250 + 1000 = 2250.
  auto a = play(
      "load GameComplete\nstep 1\nkey grandtotal\n"                                      // 1-3  fresh store
      "setkey grandtotal 1000\nsetkey totalscore 250\nload GameComplete\nstep 600\n"      // 4-7
      "key grandtotal\nget /Canvas/Total Text.text\nget /Canvas/Final Text.text\n"        // 8-10
      "statics\nload Garage\nstep 1\nget /Canvas/Cash Text.text\n");                      // 11-14
  EXPECT_EQ(line(a, 3)["value"], 1000);
  EXPECT_EQ(line(a, 8)["value"], 2250);
  EXPECT_EQ(line(a, 9)["value"], "1250");
  EXPECT_EQ(line(a, 10)["value"], "2250");
  EXPECT_EQ(line(a, 11)["Complete.totalsum"], 2250);
  EXPECT_EQ(line(a, 14)["value"], "2250") << "the garage spends it";
}

TEST_F(Scenario, EveryGarageCaseAPlayerMeets) {
  auto a = play(
      "setkey grandtotal 5000\nload Garage\nstep 1\n"                       // 1-3
      "press /Canvas/Page1/Buy1\n"                                          // 4  page 1 is not on show yet
      "press /Canvas/Right0\n"                                              // 5
      "press /Canvas/Page1/Buy1\n"                                          // 6  exactly 5000
      "key grandtotal\nkey gun1\nget /Canvas/Page1/Select1 Button.interactable\nget /Canvas/Page1/Buy1\n"  // 7-10
      "press /Canvas/Right1\n"                                              // 11
      "press /Canvas/Page2/Buy2\n"                                          // 12 0 is short of 8000
      "get /Canvas/NotEnoughCash\nget /Canvas/Page2/Gun2\n"                 // 13-14
      "tap 0.5 0.9\n"                                                       // 15 the popup is in the way
      "press /Canvas/NotEnoughCash/Box/Close\nget /Canvas/Page2/Gun2\n"     // 16-17
      "press /Canvas/FreeCash\npress /Canvas/FreeCash\npress /Canvas/FreeCash\n"  // 18-20
      "get /Canvas/Cash Text.text\n"                                        // 21
      "press /Canvas/Left2\n"                                               // 22
      "press /Canvas/Page1/Select1\n"                                       // 23
      "key btn\nkey gunnumber\nget /Canvas/Loading\n"                       // 24-26
      "run 3.9\nscene\nrun 0.2\nscene\n"                                    // 27-30
      "setkey gun2 2\nsetkey gun4 4\nload Garage\nstep 1\n"                 // 31-34 owned at the start
      "get /Canvas/Page2/Buy2\nget /Canvas/Page2/Select2 Button.interactable\n"   // 35-36
      "get /Canvas/Page4/Buy4\nget /Canvas/Page4/Select4 Button.interactable\n"   // 37-38
      "get /Canvas/Page3/Buy3\nget /Canvas/Page3/Select3 Button.interactable\n"   // 39-40
      "get /Canvas/Page1/Buy1\nget /Canvas/Cash Text.text\n",                     // 41-42
      "--ads local");  // the free cash is offered where an ad service is
  EXPECT_EQ(line(a, 4)["result"], "button is not active");
  EXPECT_EQ(line(a, 6)["result"], "ran");
  EXPECT_EQ(line(a, 7)["value"], 0);
  EXPECT_EQ(line(a, 8)["value"], 1);
  EXPECT_EQ(line(a, 9)["value"], true);
  EXPECT_EQ(line(a, 10)["activeSelf"], false);
  EXPECT_EQ(line(a, 13)["activeSelf"], true);
  EXPECT_EQ(line(a, 14)["activeSelf"], false);
  EXPECT_EQ(line(a, 15)["button"], nullptr);
  EXPECT_EQ(line(a, 17)["activeSelf"], true);
  EXPECT_EQ(line(a, 21)["value"], "1500");
  EXPECT_EQ(line(a, 23)["result"], "ran");
  EXPECT_EQ(line(a, 24)["value"], 1);
  EXPECT_EQ(line(a, 25)["value"], 1);
  EXPECT_EQ(line(a, 26)["activeSelf"], true);
  EXPECT_EQ(line(a, 28)["scene"], "Garage");
  EXPECT_EQ(line(a, 30)["scene"], "LevelSelection");
  EXPECT_EQ(line(a, 35)["activeSelf"], false);
  EXPECT_EQ(line(a, 36)["value"], true);
  EXPECT_EQ(line(a, 37)["activeSelf"], false);
  EXPECT_EQ(line(a, 38)["value"], true);
  EXPECT_EQ(line(a, 39)["activeSelf"], true);
  EXPECT_EQ(line(a, 40)["value"], false);
  EXPECT_EQ(line(a, 41)["activeSelf"], false) << "bought on the first visit";
  EXPECT_EQ(line(a, 42)["value"], "1500");
}

TEST_F(Scenario, TheSoundOptionLastsAcrossScreensAndTheMenuShowsIt) {
  auto a = play(
      "load MainMenu\nstep 1\npress /Canvas/SoundOff\nstatics\n"        // 1-4
      "load GameOver\nstep 1\nstatics\n"                               // 5-7
      "press /Canvas/Home\nstep 1\nget /Canvas/SoundOn/TickOn\nget /Canvas/SoundOff/TickOff\n"  // 8-11
      "press /Canvas/Follow\nlog\n"                                    // 12-13
      "press /Canvas/Exit\nscene\n",                                   // 14-15
      "--content " + contentNamingPages());
  EXPECT_EQ(line(a, 4)["masterVolume"], 0.0);
  EXPECT_EQ(line(a, 7)["masterVolume"], 0.0);
  EXPECT_EQ(line(a, 10)["activeSelf"], false);
  EXPECT_EQ(line(a, 11)["activeSelf"], true);
  EXPECT_EQ(line(a, 13)["log"], Json::parse(R"(["browser: open https://studio.test/social"])"));
  EXPECT_EQ(line(a, 14)["result"], "ran");
  EXPECT_EQ(a.size(), 14u) << "exit quits the program: nothing after it runs";
}

TEST_F(Scenario, PauseFreezesAndMutesTheMissionAndEveryWayOnRestoresBoth) {
  // The first mission is left through the mission selection after two pauses, the second through
  // the menu after one. A full pause and resume comes before them, so all three ways on are tried
  // in one program.
  auto a = play(
      "setkey Levelnumber 1\nload GamePlay\nstep 1\n"                                       // 1-3
      "get /PauseMenu/Info\nrun 3.1\nget /PauseMenu/Info\n"                                // 4-6
      "press /PauseMenu/PauseButton\nstatics\nget /Canvas/TimeLabel Text.text\n"           // 7-9
      "run 2\nget /Canvas/TimeLabel Text.text\n"                                           // 10-11
      "press /PauseMenu/PauseScreen/Resume\nstatics\nget /PauseMenu/PauseScreen\n"        // 12-14
      "press /PauseMenu/PauseButton\npress /PauseMenu/PauseButton\n"                       // 15-16
      "press /PauseMenu/PauseScreen/Missions\nscene\nstatics\n"                           // 17-19
      "setkey Levelnumber 0\nload GamePlay\nstep 1\npress /PauseMenu/PauseButton\n"      // 20-23
      "press /PauseMenu/PauseScreen/Home\nscene\nstatics\n");                             // 24-26
  EXPECT_EQ(line(a, 4)["activeSelf"], true) << "the information panel when the mission starts";
  EXPECT_EQ(line(a, 6)["activeSelf"], false) << "and 3 s later";
  EXPECT_EQ(line(a, 8)["timeScale"], 0.0);
  EXPECT_EQ(line(a, 8)["masterVolume"], 0.0);
  // Missing values read as null and two nulls are equal, so without this check the next comparison
  // would pass even if the label could not be read.
  ASSERT_TRUE(line(a, 9)["value"].is_string()) << line(a, 9);
  EXPECT_EQ(line(a, 9)["value"], line(a, 11)["value"]) << "the countdown stands still";
  EXPECT_EQ(line(a, 13)["timeScale"], 1.0);
  EXPECT_EQ(line(a, 13)["masterVolume"], 1.0);
  EXPECT_EQ(line(a, 14)["activeSelf"], false);
  // No step comes between the press and this question, so the load is already done when the scene
  // is asked for.
  EXPECT_EQ(line(a, 18)["scene"], "LevelSelection");
  // Time scale and volume belong to the engine and outlast the scene; left at 0 they would freeze
  // and silence the next screen.
  EXPECT_EQ(line(a, 19)["timeScale"], 1.0);
  EXPECT_EQ(line(a, 19)["masterVolume"], 1.0);
  EXPECT_EQ(line(a, 23)["result"], "ran") << "mission 1's pause works during its intro too";
  EXPECT_EQ(line(a, 25)["scene"], "MainMenu");
  EXPECT_EQ(line(a, 26)["timeScale"], 1.0);
  EXPECT_EQ(line(a, 26)["masterVolume"], 1.0);
}

std::string fileText(const std::string& path) {
  // Binary mode keeps the bytes as they are, which matters for comparing pictures. A file that
  // cannot be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pause screen's options, through the program as a player's finger gives them, on a controls file of the
// player's (one of its lines broken): each change shows at once in what the game does (the turn a drag gives, the
// HUD's side, the mixer's buses, the picture) and the file holds every change when the program ends.
TEST_F(Scenario, TheOptionsChangeTheGameAtOnceAndTheControlsFileKeepsThem) {
  const std::string controls = dir + "/controls.conf";
  std::ofstream(controls) << "look_sensitivity = 2\nmusic_volume = loud\n";
  const std::string options = "/PauseMenu/Options/Panel/";
  const std::string turn = "look 2 1\nstep 10\nlook 0 0\nget /Player\nget /Player/Head\n";
  const std::string graphics = "press /PauseMenu/PauseScreen/Options\npress " + options + "Graphics/Switch\npress " +
                               options + "Back\n";
  auto a = play("setkey Levelnumber 1\nload GamePlay\nrun 1\n"     // 1-3   mission 2, the player walking
                "log\n"                                          // 4     the file as read
                + turn +                                         // 5-9   a drag at look speed 2
                "get /Canvas/FireControls/Set0/Fire\n"           // 10
                "sound\n"                                        // 11
                "look 7 -2.5\nstep 10\nlook 0 0\n"               // 12-14 turned round to the wall's shadow
                "call Pause.pause\n"                             // 15
                "press /PauseMenu/PauseScreen/Options\n"         // 16
                "get " + options + "LookSpeed/Value Text.text\n"  // 17
                "press " + options + "LookSpeed/Lower\n"          // 18    2 -> 1.6
                "press " + options + "InvertLook/Switch\n"        // 19
                "press " + options + "LeftHanded/Switch\n"        // 20
                "press " + options + "SoundVolume/Lower\n"        // 21
                "press " + options + "SoundVolume/Lower\n"        // 22    0.8
                "press " + options + "MusicVolume/Lower\n"        // 23    0.9
                "press " + options + "Back\n"                     // 24
                "screenshot " + dir + "/high.png\n"               // 25    paused: the same frame each time
                + graphics +                                     // 26-28
                "screenshot " + dir + "/low.png\n"                // 29
                + graphics +                                     // 30-32 and back
                "screenshot " + dir + "/high-again.png\n"         // 33
                + graphics +                                     // 34-36 low to keep
                "press /PauseMenu/PauseScreen/Resume\n"          // 37
                "sound\n"                                        // 38
                "get /Canvas/FireControls/Set0/Fire\n"           // 39
                "tap 0.1 0.8\n"                                  // 40    where the fire button is now
                "look 0 0\nget /Player\nget /Player/Head\n"       // 41-43
                + turn +                                         // 44-48 a drag at 1.6, inverted
                "quit\n",
                "--ads none --controls " + controls);
  ASSERT_EQ(a.size(), 49u) << stderrText();
  EXPECT_EQ(line(a, 4)["log"], Json::array({controls + ":2: music_volume must be a number from 0 to 1, not \"loud\"; "
                                            "keeping 1"}));
  EXPECT_EQ(line(a, 17)["value"], "2.00") << "the panel shows the file's look speed";
  for (std::size_t n : {15u, 16u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 26u, 27u, 28u, 30u, 31u, 32u, 34u, 35u, 36u, 37u})
    EXPECT_EQ(line(a, n)["ran"], true) << "line " << n << ": " << line(a, n).dump();

  // The turn of the same drag: 2 x 10 frames of 2 degrees right and 1 up, then 1.6 and upside down.
  auto yaw = [&](std::size_t n) { return line(a, n)["rotation"][1].get<double>(); };
  auto pitchUp = [&](std::size_t n) {
    double x = line(a, n)["rotation"][0].get<double>();
    return x > 180 ? x - 360 : x;
  };
  constexpr double kMissionTwoFacing = 330.6422;  // mission 2 starts facing its first doorway
  EXPECT_NEAR(std::fmod(yaw(8) - kMissionTwoFacing + 360.0, 360.0), 40, 1e-3);
  EXPECT_NEAR(-pitchUp(9), 20, 1e-3);
  EXPECT_NEAR(yaw(47) - yaw(42), 32, 1e-3);
  EXPECT_NEAR(-(pitchUp(48) - pitchUp(43)), -16, 1e-3) << "inverted: the drag up looks down";

  // The fire button, at the right for the right hand, at the left mirrored, where a tap finds it.
  Json before = line(a, 10)["screen"], after = line(a, 39)["screen"];
  EXPECT_GT(before[0].get<double>(), 0.5);
  EXPECT_NEAR(after[0].get<double>(), 1 - before[2].get<double>(), 1e-4);
  EXPECT_NEAR(after[2].get<double>(), 1 - before[0].get<double>(), 1e-4);
  EXPECT_EQ(line(a, 40)["button"], "/Canvas/FireControls/Set0/Fire");

  // The mission's music and wind, each at its own bus's volume.
  Json heardBefore = line(a, 11), heardAfter = line(a, 38);
  EXPECT_EQ(heardAfter["sound"], 0.8);
  EXPECT_EQ(heardAfter["music"], 0.9);
  EXPECT_EQ(heardAfter["master"], 1.0);
  ASSERT_EQ(heardBefore["voices"].size(), 2u);
  ASSERT_EQ(heardAfter["voices"].size(), 2u);
  for (std::size_t v = 0; v < 2; ++v) {
    const Json& voice = heardAfter["voices"][v];
    double ratio = voice["loudness"].get<double>() / heardBefore["voices"][v]["loudness"].get<double>();
    EXPECT_NEAR(ratio, voice["bus"] == "music" ? 0.9 : 0.8, 1e-4) << voice.dump();
  }

  // The same frame drawn without the sun's shadows, and with them again as before.
  std::string high = fileText(dir + "/high.png"), low = fileText(dir + "/low.png");
  EXPECT_FALSE(high.empty());
  EXPECT_TRUE(high != low) << "the wall's shadow gone";
  EXPECT_TRUE(high == fileText(dir + "/high-again.png"));

  // The file, rewritten with the player's comments gone but every key there.
  std::string text = fileText(controls);
  for (const char* kept : {"look_sensitivity = 1.6\n", "invert_look = true\n", "left_handed = true\n",
                           "stick_dead_zone = 0.2\n", "music = true\n", "sound_volume = 0.8\n", "music_volume = 0.9\n",
                           "graphics_quality = low\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
}

}  // namespace
}  // namespace bs::test
