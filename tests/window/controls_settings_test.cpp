// The player's controls file: what a hand-edited file may hold and what the game makes of it, the file written
// on the first run and replaced whole when the controls change, and a file the game cannot read or write.
#include "app/settings/controls.h"
#include "app/settings/controls_keeper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// Opens in binary so the bytes compare exactly as they are on disk. A file that cannot be opened
// reads as an empty string, so a test that needs the file to exist has to check that separately.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test its own new folder and an empty log, so the checks that count log lines or list
// files see just what that test caused.
class ControlsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X in place, so the pattern has to be a string it
    // can modify. Assigning the result to dir copies the text, so pattern may go out of scope
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "bs_controls_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    bs::log().clear();
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code remove_all reports a failure instead of throwing, so the log is still
    // cleared when the folder cannot be removed.
    fs::remove_all(dir, ec);
    bs::log().clear();
  }
  // Lists bare names, one level deep. The order of a directory listing is unspecified, so callers
  // sort the result before comparing it with a fixed list.
  std::vector<std::string> filesIn(const fs::path& folder) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    return out;
  }
  fs::path dir;
};

// Four good lines around a fifth, bad one: each bad kind costs one log line at its own line, keeps that entry's
// default, and leaves the other entries as the file gives them.
TEST_F(ControlsFile, EachBrokenLineIsNamedAndTheRestStillCounts) {
  struct Case {
    const char* line;
    const char* logged;  // the log line after "file:3: "
  };
  // The ranges are tried just outside their ends (0.05 and 11 against 0.1 to 10), and with text
  // that number parsers commonly accept: nan, inf, and 1e40, which is more than a float can hold.
  // The value after "keeping" is the default, since no earlier line has set that key.
  const Case cases[] = {
      {"look_speed = 2", "unknown key \"look_speed\"; ignored"},
      {"Look_Sensitivity = 2", "unknown key \"Look_Sensitivity\"; ignored"},
      {"look_sensitivity = fast", "look_sensitivity must be a number from 0.1 to 10, not \"fast\"; keeping 1"},
      {"look_sensitivity = 1.5x", "look_sensitivity must be a number from 0.1 to 10, not \"1.5x\"; keeping 1"},
      {"look_sensitivity = 0.05", "look_sensitivity must be a number from 0.1 to 10, not \"0.05\"; keeping 1"},
      {"look_sensitivity = 11", "look_sensitivity must be a number from 0.1 to 10, not \"11\"; keeping 1"},
      {"look_sensitivity = nan", "look_sensitivity must be a number from 0.1 to 10, not \"nan\"; keeping 1"},
      {"look_sensitivity = inf", "look_sensitivity must be a number from 0.1 to 10, not \"inf\"; keeping 1"},
      {"look_sensitivity = 1e40", "look_sensitivity must be a number from 0.1 to 10, not \"1e40\"; keeping 1"},
      {"look_sensitivity =", "look_sensitivity must be a number from 0.1 to 10, not \"\"; keeping 1"},
      {"look_sensitivity = 1 2", "look_sensitivity must be a number from 0.1 to 10, not \"1 2\"; keeping 1"},
      {"invert_look = maybe", "invert_look must be true or false, not \"maybe\"; keeping false"},
      {"invert_look = 2", "invert_look must be true or false, not \"2\"; keeping false"},
      {"music = loud", "music must be true or false, not \"loud\"; keeping true"},
      {"sound_volume = 1.5", "sound_volume must be a number from 0 to 1, not \"1.5\"; keeping 1"},
      {"sound_volume = -0.1", "sound_volume must be a number from 0 to 1, not \"-0.1\"; keeping 1"},
      {"sound_volume = off", "sound_volume must be a number from 0 to 1, not \"off\"; keeping 1"},
      {"music_volume = 80%", "music_volume must be a number from 0 to 1, not \"80%\"; keeping 1"},
      {"music_volume = 2", "music_volume must be a number from 0 to 1, not \"2\"; keeping 1"},
      {"graphics_quality = ultra", "graphics_quality must be low or high, not \"ultra\"; keeping high"},
      {"graphics_quality = 0", "graphics_quality must be low or high, not \"0\"; keeping high"},
      {"graphics_quality =", "graphics_quality must be low or high, not \"\"; keeping high"},
      {"look_sensitivity 2", "\"look_sensitivity 2\" is not a setting (expected key = value); ignored"},
      {"= 2", "\"= 2\" is not a setting (expected key = value); ignored"},
      {"[controls]", "\"[controls]\" is not a setting (expected key = value); ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bs::log().clear();
    std::string text = std::string("# mine\nleft_handed = yes\n") + c.line + "\nstick_dead_zone = 0.3\n";
    ControlSettings s = parseControls(text, "/home/p/controls.conf");
    // Comparing the whole log also proves that the comment and the good lines log nothing.
    EXPECT_EQ(bs::log().lines(), std::vector<std::string>{std::string("/home/p/controls.conf:3: ") + c.logged});
    EXPECT_TRUE(s.leftHanded);
    EXPECT_FLOAT_EQ(s.stickDeadZone, 0.3f);
    EXPECT_FLOAT_EQ(s.lookSensitivity, 1.0f);
    EXPECT_FALSE(s.invertLook);
    EXPECT_TRUE(s.music);
    EXPECT_FLOAT_EQ(s.soundVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
    EXPECT_EQ(s.graphics, Graphics::High);
  }
}

// "Keeping" names the value held at that point, not the default: after a good 2 on the first line,
// the refused 0 logs "keeping 2". When both lines are good the second wins, but the repeat is
// still logged, at the later line.
TEST_F(ControlsFile, ABadLineLeavesAnEarlierGoodOneStandingAndALaterGoodOneWins) {
  ControlSettings s = parseControls("look_sensitivity = 2\nlook_sensitivity = 0\n", "c");
  EXPECT_FLOAT_EQ(s.lookSensitivity, 2.0f);
  EXPECT_EQ(bs::log().lines(),
            std::vector<std::string>{"c:2: look_sensitivity must be a number from 0.1 to 10, not \"0\"; keeping 2"});
  bs::log().clear();
  s = parseControls("look_sensitivity = 2\nlook_sensitivity = 3\n", "c");
  EXPECT_FLOAT_EQ(s.lookSensitivity, 3.0f);
  EXPECT_EQ(bs::log().lines(), std::vector<std::string>{"c:2: look_sensitivity is given again; this line counts"});
}

TEST_F(ControlsFile, CommentsBlanksSpacesAndWindowsLineEndsAreFine) {
  // Values are matched without regard to case (ON, LOW), though keys are not: Look_Sensitivity is
  // an unknown key in the test above. The text also has a tab before a key, no spaces around an
  // equals sign, comments after values, and a last line with no line end.
  ControlSettings s = parseControls(
      "\r\n  # all mine\r\n\tlook_sensitivity=2.5   # quick\r\n\r\ninvert_look = ON\r\nleft_handed = 1 #\r\n"
      "stick_dead_zone = 0\r\nmusic = off\r\nsound_volume=0.25\r\n music_volume = 0 \r\ngraphics_quality = LOW", "c");
  EXPECT_TRUE(bs::log().lines().empty()) << testing::PrintToString(bs::log().lines());
  // The initialiser goes by position: look speed, invert, left-handed, dead zone, music, sound
  // volume, music volume, graphics. A field added or moved in ControlSettings shifts these values,
  // here and in the other tests that build one this way.
  EXPECT_EQ(s, (ControlSettings{2.5f, true, true, 0.0f, false, 0.25f, 0.0f, Graphics::Low}));
}

TEST_F(ControlsFile, ALongBrokenLineIsCutShortInTheLog) {
  // With no equals sign the 5000 characters form one line that is not a setting. The log quotes
  // such lines, so the quote has to be shortened for the entry to stay under 120 characters.
  parseControls(std::string(5000, 'x') + "\n", "c");
  ASSERT_EQ(bs::log().lines().size(), 1u);
  EXPECT_LT(bs::log().lines()[0].size(), 120u);
}

TEST_F(ControlsFile, WhatIsWrittenReadsBackTheSame) {
  // Fields left out of an initialiser take their defaults. 3.3333333f needs more digits than the
  // usual six to come back as the same float, and the comparison below is exact.
  const ControlSettings cases[] = {
      {}, {0.1f, true, false, 0.9f}, {10, false, true, 0}, {1.37f, true, true, 0.25f}, {3.3333333f, false, false, 0.1f},
      {1, false, false, 0.2f, false}, {1, false, false, 0.2f, true, 0, 1, Graphics::Low},
      {2, true, false, 0.2f, true, 0.7f, 0.3f, Graphics::High}, {1, false, false, 0.2f, false, 1, 0, Graphics::Low}};
  for (const ControlSettings& c : cases) {
    SCOPED_TRACE(formatControls(c));
    ASSERT_TRUE(saveControls((dir / "controls.conf").string(), c));
    EXPECT_EQ(loadControls((dir / "controls.conf").string()), c);
    // An empty log shows that every written value is one the parser accepts, and that no key is
    // written twice.
    EXPECT_TRUE(bs::log().lines().empty()) << testing::PrintToString(bs::log().lines());
  }
}

// The options panel's steps: every volume it can set and every look speed it reaches from the default is written
// and read back exactly, and steps the other way come back to where they started.
TEST_F(ControlsFile, EveryStepOfTheOptionsReadsBackAsSet) {
  ControlSettings c;
  std::vector<float> volumes{c.soundVolume};
  while (c.soundVolume > 0) volumes.push_back(c.soundVolume = steppedVolume(c.soundVolume, -1));
  // Counts the starting 1 and the ten steps 0.9, 0.8 and so on down to 0. The loop above ends only
  // if the steps really reach zero.
  EXPECT_EQ(volumes.size(), 11u) << "a tenth a step, from full to silent";
  for (float v : volumes) {
    c.soundVolume = v;
    // Gives the music a volume of its own, so that two swapped keys would show. At v = 0 this
    // steps up from 1 already, and the result has to stay at 1: the parser refuses more, and the
    // round trip would fail.
    c.musicVolume = steppedVolume(1 - v, +1);
    EXPECT_EQ(parseControls(formatControls(c), "c"), c) << formatControls(c);
  }
  for (int direction : {-1, +1}) {
    ControlSettings look;
    // Twelve steps must be enough to get from the default to either limit, and steps left over
    // must stay there, as the check after the loop requires.
    for (int step = 0; step < 12; ++step) {
      float before = look.lookSensitivity;
      look.lookSensitivity = steppedLookSensitivity(before, direction);
      EXPECT_EQ(parseControls(formatControls(look), "c"), look) << formatControls(look);
      // The way back is tried only between two values inside the limits. A step cut short by a
      // limit is smaller than a full one, so a full step back need not land where it began.
      if (before > kMinLookSensitivity && before < kMaxLookSensitivity && look.lookSensitivity > kMinLookSensitivity &&
          look.lookSensitivity < kMaxLookSensitivity) {
        EXPECT_NEAR(steppedLookSensitivity(look.lookSensitivity, -direction), before, 0.011f) << "back again";
      }
    }
    EXPECT_FLOAT_EQ(look.lookSensitivity, direction < 0 ? kMinLookSensitivity : kMaxLookSensitivity);
  }
  EXPECT_EQ(bs::log().lines(), std::vector<std::string>{});
}

// What the program keeps after each frame: the controls read at the start go to the engine, and only a frame that
// changed something (the options panel, the menu's music buttons) costs a save, once, with everything it holds.
TEST_F(ControlsFile, OnlyAFrameThatChangedTheControlsSavesThem) {
  Engine engine;
  std::vector<ControlSettings> saved;
  ControlSettings read{2, true};
  // The callback stands where the program would write the file. It holds saved by reference, so
  // saved is declared first and outlives the keeper.
  ControlsKeeper keeper(engine, read, [&](const ControlSettings& c) { saved.push_back(c); });
  EXPECT_EQ(engine.controls(), read);
  // The controls passed in count as already saved, so starting the game does not by itself rewrite
  // the file.
  EXPECT_FALSE(keeper.keep());
  engine.controls().musicVolume = 0.4f;
  // Goes through the engine rather than controls(), yet has to show up in the same settings.
  // Together with the volume above it makes two changes in one frame and one save.
  engine.setMusicOn(false);
  EXPECT_TRUE(keeper.keep());
  EXPECT_FALSE(keeper.keep()) << "nothing new";
  engine.controls().graphics = Graphics::Low;
  engine.controls().graphics = Graphics::High;  // changed and back within the frame
  // keep() goes by the values it finds when called, not by whether something was assigned in
  // between.
  EXPECT_FALSE(keeper.keep());
  ControlSettings want = read;
  want.musicVolume = 0.4f;
  want.music = false;
  EXPECT_EQ(saved, std::vector<ControlSettings>{want});
}

TEST_F(ControlsFile, TheFirstRunWritesTheDefaultsWhereThePlayerFindsThem) {
  fs::path path = dir / "config" / "beamstrike" / "controls.conf";  // folders that do not exist yet
  // Loading a missing file is not a failure: it makes the folders, writes the defaults and returns
  // them.
  EXPECT_EQ(loadControls(path.string()), ControlSettings{});
  ASSERT_TRUE(fs::exists(path));
  std::string text = readFile(path);
  // The line end in each pattern pins the whole value; without it "look_sensitivity = 1" would
  // also match 1.5.
  for (const char* line : {"look_sensitivity = 1\n", "invert_look = false\n", "left_handed = false\n", "stick_dead_zone = 0.2\n",
                           "music = true\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_NE(text.find("# "), std::string::npos) << "with comments to go by";
  EXPECT_TRUE(bs::log().contains(path.string() + ": written with the default controls"));
  // The player's edit is kept on the next run.
  std::ofstream(path, std::ios::app) << "invert_look = true\n";
  int added = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  bs::log().clear();
  EXPECT_TRUE(loadControls(path.string()).invertLook);
  // The written file already sets invert_look to false, so the player's line is a repeat that
  // wins. No other entry appears, so an existing file is not written afresh.
  EXPECT_EQ(bs::log().lines(), std::vector<std::string>{path.string() + ":" + std::to_string(added) +
                                                        ": invert_look is given again; this line counts"});
}

TEST_F(ControlsFile, ASaveReplacesTheFileWholeAndLeavesNothingElseBehind) {
  fs::path path = dir / "controls.conf";
  std::ofstream(path) << "# the player's own notes, which a save writes over\nleft_handed = true\n";
  // Both names refer to one file on disk. Writing over it in place would change "before" too,
  // while putting a new file under the old name leaves it alone.
  fs::create_hard_link(path, dir / "before");  // the old file itself, as a reader holding it open sees it
  ASSERT_TRUE(saveControls(path.string(), {2, true, false, 0.2f}));
  EXPECT_EQ(readFile(dir / "before"), "# the player's own notes, which a save writes over\nleft_handed = true\n")
      << "the new text went into a new file, not over the old one";
  EXPECT_EQ(loadControls(path.string()), (ControlSettings{2, true, false, 0.2f}));
  std::vector<std::string> files = filesIn(dir);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"before", "controls.conf"})) << "no temporary file left";
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: the owner reads and writes, the
  // others read. A new file left with a private mode such as 0600 would fail here.
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "the player can read and edit it";
}

TEST_F(ControlsFile, ASaveThatCannotBeDoneKeepsTheOldFileAndSaysWhy) {
  // Where a folder should be there is a file: nothing can be written under it.
  std::ofstream(dir / "plain") << "x";
  // A path through a plain file fails for every user, root included, which a folder with its write
  // permission removed would not.
  std::string under = (dir / "plain" / "controls.conf").string();
  EXPECT_FALSE(saveControls(under, {}));
  ASSERT_EQ(bs::log().lines().size(), 1u);
  // rfind with position 0 asks whether the line starts with this text. The reason inside the
  // brackets is left open.
  EXPECT_EQ(bs::log().lines()[0].rfind(under + ": cannot save the controls (", 0), 0u) << bs::log().lines()[0];
  // The name is taken by a folder the new file cannot replace.
  fs::create_directories(dir / "taken.conf" / "inside");
  bs::log().clear();
  EXPECT_FALSE(saveControls((dir / "taken.conf").string(), {}));
  EXPECT_EQ(bs::log().lines().size(), 1u);
  // The folder has something in it, so this also shows that the failed save did not clear the name
  // by deleting what was there.
  EXPECT_TRUE(fs::is_directory(dir / "taken.conf" / "inside"));
  std::vector<std::string> files = filesIn(dir);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"plain", "taken.conf"})) << "the half-done file is gone";
}

TEST_F(ControlsFile, AFileThatCannotBeReadPlaysWithTheDefaults) {
  fs::create_directories(dir / "folder.conf");
  // The name exists, so this is not a first run: the defaults are used for play, and one log line
  // says why.
  EXPECT_EQ(loadControls((dir / "folder.conf").string()), ControlSettings{});
  EXPECT_EQ(bs::log().lines().size(), 1u);
  EXPECT_NE(bs::log().lines()[0].find("cannot read the controls"), std::string::npos) << bs::log().lines()[0];

  bs::log().clear();
  fs::path huge = dir / "huge.conf";
  std::ofstream(huge) << "invert_look = true\n" << std::string(200 * 1024, '#') << "\n";
  // The text itself is valid, one good setting and one long comment, so it is the size that gets
  // it refused. Refusal covers the whole file: invert_look stays at its default though its line is
  // good.
  EXPECT_EQ(loadControls(huge.string()), ControlSettings{}) << "not a controls file";
  EXPECT_EQ(bs::log().lines().size(), 1u);
  // 19 bytes for the first line, 204800 for the comment and 1 for the last line end.
  EXPECT_EQ(readFile(huge).size(), 19u + 200 * 1024 + 1) << "and left alone";
}

// The environment belongs to the whole process, so both variables are put back after each test for
// the tests that follow.
class ControlsPath : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
      if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
      else saved.emplace_back(name, std::nullopt);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved)
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
  }
  // An empty optional means the variable was not set, which differs from set to nothing, and
  // decides between setenv and unsetenv. The values are copied because a later setenv may
  // invalidate the pointer getenv returned.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ControlsPath, TheConfigFolderOfTheUser) {
  setenv("HOME", "/home/p", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // HOME is set as well, so this shows that an absolute XDG_CONFIG_HOME comes first. HOME, with
  // .config added, serves only when the other is relative or unset.
  EXPECT_EQ(defaultControlsPath(), "/cfg/beamstrike/controls.conf");
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not a valid value: ignored
  EXPECT_EQ(defaultControlsPath(), "/home/p/.config/beamstrike/controls.conf");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(defaultControlsPath(), "/home/p/.config/beamstrike/controls.conf");
}

}  // namespace
}  // namespace bs::test
