// The controls file's touch and feel: aim assist, fire-on-target, haptics, gyro aim with its speed and inversion,
// the HUD's size and the layout editor's four places. A damaged value is named with its file and line and falls
// back to its own default while every other line still counts; what the game writes reads back the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/controls.h"
#include "platform/log/log.h"

namespace bs::test {
namespace {

// Checks the text form of the touch settings in both directions: parseControls turns text into a
// ControlSettings, and formatControls writes one out. The tests cover the defaults, the spellings
// a player may use, damaged values and a full round trip. Complaints go to the shared log rather
// than to the caller, so the fixture empties it around each test, and an empty log counts as proof
// that the text was accepted whole.
class TouchControlsFile : public ::testing::Test {
 protected:
  void SetUp() override { bs::log().clear(); }
  void TearDown() override { bs::log().clear(); }
};

TEST_F(TouchControlsFile, TheNewEntriesHaveTheirDefaultsAndAreWrittenOnTheFirstRun) {
  ControlSettings d;
  EXPECT_TRUE(d.aimAssist) << "on for touch from the start";
  EXPECT_FALSE(d.fireOnTarget);
  EXPECT_TRUE(d.haptics);
  EXPECT_FALSE(d.gyroAim) << "off until the player asks for it";
  EXPECT_FLOAT_EQ(d.gyroSensitivity, 1.0f);
  EXPECT_FALSE(d.gyroInvert);
  EXPECT_FLOAT_EQ(d.hudScale, 1.0f);
  for (const LayoutPlace& p : d.layout) EXPECT_FALSE(p.moved);
  std::string text = formatControls(d);
  // Each entry is searched with a line break on both sides, so it must be a whole line: "hud_scale
  // = 1" would not be satisfied by "hud_scale = 1.25".
  for (const char* line : {"aim_assist = true", "fire_on_target = false", "haptics = true", "gyro_aim = false",
                           "gyro_sensitivity = 1", "gyro_invert = false", "hud_scale = 1", "layout_joystick = default",
                           "layout_fire = default", "layout_ultra = default", "layout_pause = default"})
    EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line;
}

TEST_F(TouchControlsFile, AHandEditedFileIsTakenAsWritten) {
  // Switches take true and false, on and off, or yes; the numbers of a place may be parted by
  // several spaces or a tab; and DEFAULT counts in capitals too.
  ControlSettings s = parseControls(
      "aim_assist = off\nfire_on_target = yes\nhaptics = false\ngyro_aim = on\ngyro_sensitivity = 2.5\n"
      "gyro_invert = true\nhud_scale = 1.25\nlayout_fire = 0.7 0.6 1.3\nlayout_joystick = 0.3  0.55\t0.8\n"
      "layout_pause = DEFAULT\n",
      "c");
  EXPECT_TRUE(bs::log().lines().empty()) << testing::PrintToString(bs::log().lines());
  EXPECT_FALSE(s.aimAssist);
  EXPECT_TRUE(s.fireOnTarget);
  EXPECT_FALSE(s.haptics);
  EXPECT_TRUE(s.gyroAim);
  EXPECT_FLOAT_EQ(s.gyroSensitivity, 2.5f);
  EXPECT_TRUE(s.gyroInvert);
  EXPECT_FLOAT_EQ(s.hudScale, 1.25f);
  // The three numbers are across, down and size, in that order: 0.7 and 0.6 make the centre, 1.3
  // the scale.
  EXPECT_EQ(s.layout[kLayoutFire], (LayoutPlace{true, {0.7f, 0.6f}, 1.3f}));
  EXPECT_EQ(s.layout[kLayoutJoystick], (LayoutPlace{true, {0.3f, 0.55f}, 0.8f}));
  EXPECT_FALSE(s.layout[kLayoutPause].moved);
  // The text has no line for this one, so it keeps its default without a complaint.
  EXPECT_FALSE(s.layout[kLayoutUltra].moved);
}

// A damaged line among good ones: named with the file and its line, its own entry back at the default, the fire
// button's place and the other entries as the file gives them.
TEST_F(TouchControlsFile, ADamagedValueIsNamedAndFallsBackWithoutLosingTheRest) {
  struct Case {
    const char* line;
    const char* logged;  // after "controls.conf:2: "
  };
  // The place rows cover too few and too many numbers, each of the three out of range, a nan, a
  // word and nothing at all. A nan needs its own row because comparing it with either limit is
  // false, so a plain "below or above" test would let it through.
  const Case cases[] = {
      {"layout_ultra = 0.5 0.5", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"0.5 0.5\"; keeping default"},
      {"layout_ultra = 0.5 0.5 1 1", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"0.5 0.5 1 1\"; keeping default"},
      {"layout_ultra = 1.5 0.5 1", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"1.5 0.5 1\"; keeping default"},
      {"layout_ultra = 0.5 -0.1 1", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"0.5 -0.1 1\"; keeping default"},
      {"layout_ultra = 0.5 0.5 0.3", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"0.5 0.5 0.3\"; keeping default"},
      {"layout_ultra = 0.5 0.5 nan", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"0.5 0.5 nan\"; keeping default"},
      {"layout_ultra = left", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"left\"; keeping default"},
      {"layout_ultra =", "layout_ultra must be default or three numbers (across and down 0 to 1, size 0.7 to 2), not \"\"; keeping default"},
      {"hud_scale = 3", "hud_scale must be a number from 0.75 to 1.5, not \"3\"; keeping 1"},
      {"gyro_sensitivity = 0", "gyro_sensitivity must be a number from 0.1 to 10, not \"0\"; keeping 1"},
      {"gyro_aim = sometimes", "gyro_aim must be true or false, not \"sometimes\"; keeping false"},
      {"aim_assist = 50%", "aim_assist must be true or false, not \"50%\"; keeping true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The whole log is compared below, so the message of the previous row must be gone.
    bs::log().clear();
    // The damaged line is put second, between two good ones, which is why the expected message
    // starts with "controls.conf:2: ".
    std::string text = std::string("layout_fire = 0.2 0.3 1.5\n") + c.line + "\nhaptics = off\n";
    ControlSettings s = parseControls(text, "controls.conf");
    // Comparing the full list demands exactly one message: a second complaint about the same line,
    // or one about its neighbours, fails too.
    EXPECT_EQ(bs::log().lines(), std::vector<std::string>{std::string("controls.conf:2: ") + c.logged});
    EXPECT_EQ(s.layout[kLayoutFire], (LayoutPlace{true, {0.2f, 0.3f}, 1.5f})) << "the place before it is kept";
    EXPECT_FALSE(s.haptics) << "the line after it still counts";
    // Every entry that some row damages is checked for every row; the others are simply absent
    // from the text, so the default is right for them as well.
    EXPECT_FALSE(s.layout[kLayoutUltra].moved);
    EXPECT_FLOAT_EQ(s.hudScale, 1.0f);
    EXPECT_FLOAT_EQ(s.gyroSensitivity, 1.0f);
    EXPECT_FALSE(s.gyroAim);
    EXPECT_TRUE(s.aimAssist);
  }
}

TEST_F(TouchControlsFile, WhatTheGameWritesReadsBackTheSame) {
  ControlSettings moved;
  moved.aimAssist = false;
  moved.fireOnTarget = true;
  moved.gyroAim = true;
  // Values such as 0.64, 0.333 and 1.37 have no exact binary form, so the writer must print enough
  // digits for the reader to arrive at the same float.
  moved.gyroSensitivity = 0.64f;
  moved.gyroInvert = true;
  moved.hudScale = 0.75f;
  moved.layout[kLayoutJoystick] = {true, {0.333f, 0.5f}, 0.7f};
  moved.layout[kLayoutFire] = {true, {0.125f, 0.875f}, 1.37f};
  // The corner and the size 2 lie on the edges of their ranges, as do 0.7 for the joystick and
  // 0.75 for the HUD; the limits themselves must be accepted.
  moved.layout[kLayoutPause] = {true, {1.0f, 0.0f}, 2.0f};
  // The untouched settings go through as well, so both "default" and three-number places are
  // written and read.
  for (const ControlSettings& c : {ControlSettings{}, moved}) {
    SCOPED_TRACE(formatControls(c));
    EXPECT_EQ(parseControls(formatControls(c), "c"), c);
    EXPECT_TRUE(bs::log().lines().empty()) << testing::PrintToString(bs::log().lines());
  }
}

}  // namespace
}  // namespace bs::test
