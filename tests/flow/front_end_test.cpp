// The screens before the garage: the splash hands over to the main menu on a fixed delay, and the main menu plays,
// switches the sound and opens the studio's pages.
#include "flow/main_menu.h"
#include "flow/splash.h"
#include "flow_fixture.h"

namespace bs::test {
namespace {

// Runs the splash and the main menu frame by frame and checks what they leave in the fixture:
// scene loads with their game times, active flags, the engine's volume, music choice and quit
// flag, and the pages opened. A test sets fields and engine state while the scene is still being
// built, calls play to wake it, and steps a frame so that it starts. Handlers are then pressed by
// name, and delays are followed on the game clock up to the frame before they end and one frame
// further.
class SplashTest : public FlowTest {};

TEST_F(SplashTest, LoadsTheMainMenuAfterThreePointTwoSecondsAndNotBefore) {
  object("Splash").add<splash>();
  play();
  step();
  // At 1/64 s a frame, 3.2 s is 204.8 frames, so the delay ends between two frames and the load
  // comes on the 205th, 3.203125 s after the start. That is why the time is only bounded to one
  // frame here, not compared for equality.
  double due = now() + 3.2;
  runUntilJustBefore(due);
  EXPECT_TRUE(loads.empty());
  step();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "MainMenu");
  EXPECT_GE(loads[0].at, due);
  EXPECT_LT(loads[0].at, due + kDt) << "on the first frame the delay is over";
}

TEST_F(SplashTest, APauseOfGameTimeHoldsTheSplashBack) {
  object("Splash").add<splash>();
  play();
  run(1.0);
  engine.setTimeScale(0.0f);
  run(5.0);
  EXPECT_TRUE(loads.empty()) << "the delay counts game time";
  engine.setTimeScale(1.0f);
  // The frames outside the pause are 64 and 147. The first of these 211 only starts the splash,
  // which leaves 210 for a delay needing 205, while the 320 frames run at scale zero add nothing.
  run(2.3);
  EXPECT_EQ(loads.size(), 1u);
}

class MainMenuTest : public FlowTest {
 protected:
  // The base SetUp must come first, since it creates the scene these objects go into. The build
  // stays open afterwards, so a test can still change a field, as the missing overlay test does,
  // before it calls play.
  void SetUp() override {
    FlowTest::SetUp();
    menu = &object("Menu").add<MainMenu>();
    menu->type = objectRef("Type");
    menu->loading = objectRef("Loading", false);
    menu->soldier = objectRef("Soldier");
    menu->soundbg = objectRef("Music");
    menu->tickon = objectRef("TickOn");
    menu->tickoff = objectRef("TickOff", false);
    menu->musicon = objectRef("MusicTickOn");
    menu->musicoff = objectRef("MusicTickOff", false);
  }
  // The music, its two check marks and the engine's choice, as one picture of the option.
  std::vector<bool> music() const {
    return {menu->soundbg->activeSelf(), menu->musicon->activeSelf(), menu->musicoff->activeSelf(), engine.musicOn()};
  }
  MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, PlayShowsTheLoadingOverlayAndLoadsTheGarageFourSecondsLater) {
  play();
  run(1.0);
  ASSERT_EQ(press(*menu, "play"), PressResult::Ran);
  EXPECT_FALSE(menu->type->activeSelf());
  EXPECT_FALSE(menu->soldier->activeSelf());
  EXPECT_TRUE(menu->loading->activeSelf());
  // Four seconds are exactly 256 frames and sums of 1/64 are exact in a double, so the load time
  // can be compared for equality.
  double due = now() + 4.0;
  runUntilJustBefore(due);
  EXPECT_TRUE(loads.empty());
  step();
  EXPECT_EQ(loads, (std::vector<Load>{{"Garage", due}}));
}

TEST_F(MainMenuTest, TheOpeningPanelGoesAfterElevenSeconds) {
  play();
  step();
  runUntilJustBefore(now() + 11.0);
  EXPECT_TRUE(menu->type->activeSelf());
  step();
  EXPECT_FALSE(menu->type->activeSelf());
  EXPECT_TRUE(menu->soldier->activeSelf()) << "only the panel goes";
}

TEST_F(MainMenuTest, TheSoundOptionSetsTheMasterVolumeAndItsCheckMarks) {
  play();
  step();
  press(*menu, "soundOff");
  EXPECT_EQ(engine.masterVolume(), 0.0f);
  EXPECT_FALSE(menu->tickon->activeSelf());
  EXPECT_TRUE(menu->tickoff->activeSelf());
  press(*menu, "soundON");
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_TRUE(menu->tickon->activeSelf());
  EXPECT_FALSE(menu->tickoff->activeSelf());
}

TEST_F(MainMenuTest, ComingBackMutedShowsTheSoundAsOff) {
  engine.setMasterVolume(0.0f);  // turned off on an earlier visit; no screen since set it back
  play();
  step();
  EXPECT_FALSE(menu->tickon->activeSelf());
  EXPECT_TRUE(menu->tickoff->activeSelf());
  EXPECT_EQ(engine.masterVolume(), 0.0f) << "the menu shows the sound, it does not change it";
}

TEST_F(MainMenuTest, TheMusicFollowsItsSwitchWithItsCheckMarks) {
  const std::vector<bool> on{true, true, false, true}, off{false, false, true, false};
  play();
  step();
  EXPECT_EQ(music(), on) << "music on a first start";
  press(*menu, "soundBGoFF");
  EXPECT_EQ(music(), off);
  EXPECT_EQ(engine.masterVolume(), 1.0f) << "the sound stays as it was";
  press(*menu, "soundBGoN");
  EXPECT_EQ(music(), on);
}

TEST_F(MainMenuTest, TheMenuOpensWithTheMusicAsThePlayerLastLeftIt) {
  engine.setMusicOn(false);  // an earlier visit, or the controls file of an earlier run
  play();
  step();
  EXPECT_EQ(music(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(MainMenuTest, TheStudioPagesOpenFromTheAppSettingsAndExitQuits) {
  play();
  step();
  press(*menu, "fb");
  press(*menu, "zorvel");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://studio.test/social", "https://studio.test/privacy"}));
  EXPECT_FALSE(engine.quitRequested());
  press(*menu, "exit");
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_TRUE(loads.empty());
}

TEST_F(MainMenuTest, AnAddressThatIsNotAWebPageIsRefusedWithALogLine) {
  content::AppSettings pages = testPages();
  pages.socialPage = "javascript:alert(1)";
  pages.privacyPolicy = "file:///etc/passwd";
  content::setAppSettings(pages);
  play();
  step();
  press(*menu, "fb");
  press(*menu, "zorvel");
  // The recorder sits in launch, so an empty list shows that the refusal happened before launch
  // was reached.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(bs::log().contains("browser: refused \"javascript:alert(1)\": only http and https pages open"));
  EXPECT_TRUE(bs::log().contains("browser: refused \"file:///etc/passwd\": only http and https pages open"));
}

TEST_F(MainMenuTest, AMissingOverlayEndsPlayAfterTheStepsBeforeIt) {
  menu->loading = nullptr;
  play();
  step();
  press(*menu, "play");
  EXPECT_FALSE(menu->type->activeSelf());
  EXPECT_FALSE(menu->soldier->activeSelf());
  EXPECT_EQ(engine.stoppedCallbacks(), 1u);
  // Five seconds outlast the four-second delay of play, so a load scheduled despite the stopped
  // handler would have shown up by now.
  run(5.0);
  EXPECT_TRUE(loads.empty()) << "the load is scheduled after the overlay, so it never comes";
}

}  // namespace
}  // namespace bs::test
