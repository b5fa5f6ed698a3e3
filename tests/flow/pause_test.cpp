// The pause overlay of the gameplay scenes: paused means overlay up, time scale 0 and silence; resuming or leaving
// gives normal speed and sound back, and the mission's information panel goes after 3 s of game time.
#include "flow/pause.h"
#include "flow_fixture.h"

namespace bs::test {
namespace {

// Something that moves with scaled time, as the countdown and the enemies do.
class GameClock : public Component {
 public:
  // Sum of the scaled frame times, so it stands still at time scale 0 and grows by one a second at
  // scale 1.
  float elapsed = 0;
  void update() override { elapsed += time().deltaTime; }
};

class PauseTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    build();
  }
  // Called once by SetUp and again by the test that leaves the screen in two ways. Each call
  // points screen and game at the objects of the new scene.
  void build() {
    freshScene();
    screen = &object("Pause").add<Pause>();
    screen->info = objectRef("Info");
    screen->pausescreen = objectRef("PauseScreen", false);
    game = &object("Game").add<GameClock>();
    play();
    // The tests that count three seconds take now() right after this frame as their start; a
    // second step here would set their deadlines a frame late.
    step();
  }
  void expectRunning() {
    EXPECT_FALSE(screen->pausescreen->activeSelf());
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(engine.masterVolume(), 1.0f);
  }
  void expectPaused() {
    EXPECT_TRUE(screen->pausescreen->activeSelf());
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_EQ(engine.masterVolume(), 0.0f);
  }
  Pause* screen = nullptr;
  GameClock* game = nullptr;
};

TEST_F(PauseTest, PauseFreezesAndMutesAndAsksForAnInterstitialAndResumeRestores) {
  press(*screen, "pause");
  expectPaused();
  EXPECT_EQ(interstitials, 1);
  // Read after the pause, so the frame that paused does not count; the two seconds that follow
  // must add exactly nothing.
  float before = game->elapsed;
  run(2.0);
  EXPECT_EQ(game->elapsed, before) << "nothing scaled by game time moves";
  EXPECT_EQ(press(*screen, "continu"), PressResult::Ran) << "buttons work at time scale 0";
  expectRunning();
  EXPECT_EQ(interstitials, 1);
  run(1.0);
  // The clock is a float summed over many frames, hence a tolerance here, where the frozen case
  // compares exactly.
  EXPECT_NEAR(game->elapsed - before, 1.0f, 1e-3f);
}

TEST_F(PauseTest, PausingTwiceStaysPausedAndAsksTwice) {
  press(*screen, "pause");
  press(*screen, "pause");
  expectPaused();
  // The second press is not ignored, yet pauses do not nest: one resume below undoes both.
  EXPECT_EQ(interstitials, 2);
  press(*screen, "continu");
  expectRunning();
}

TEST_F(PauseTest, ResumingBringsTheSoundBackEvenIfTheMenuHadItOff) {
  // Pausing does not remember the volume it found: resuming writes 1, even where the volume was 0
  // before the pause.
  engine.setMasterVolume(0.0f);
  press(*screen, "pause");
  press(*screen, "continu");
  EXPECT_EQ(engine.masterVolume(), 1.0f);
}

TEST_F(PauseTest, LeavingLoadsTheNextScreenAtNormalSpeedWithSound) {
  const std::pair<const char*, const char*> cases[] = {{"home", "MainMenu"}, {"missions", "LevelSelection"}};
  for (const auto& [handler, scene] : cases) {
    SCOPED_TRACE(handler);
    // Both records outlast a scene, so they are emptied to let the second way out be counted from
    // zero.
    loads.clear();
    interstitials = 0;
    build();
    press(*screen, "pause");
    run(1.0);
    press(*screen, handler);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(engine.masterVolume(), 1.0f);
    // One request comes from pausing and one from leaving.
    EXPECT_EQ(interstitials, 2);
    EXPECT_TRUE(loads.empty()) << "the load waits for the end of the frame";
    step();
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads.back().scene, scene);
  }
}

TEST_F(PauseTest, WithoutAnAdServiceEveryStepStillRuns) {
  setAds(nullptr);
  press(*screen, "pause");
  expectPaused();
  press(*screen, "missions");
  step();
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_EQ(loads.back().scene, "LevelSelection");
  EXPECT_EQ(interstitials, 0);
  // A callback that ended early would be counted here, so 0 shows that both handlers ran to their
  // end with a null ad service.
  EXPECT_EQ(engine.stoppedCallbacks(), 0u);
}

TEST_F(PauseTest, TheInformationPanelGoesAfterThreeSecondsOfGameTime) {
  runUntilJustBefore(now() + 3.0);  // it started in the frame build() ran
  EXPECT_TRUE(screen->info->activeSelf());
  step();
  EXPECT_FALSE(screen->info->activeSelf());
}

TEST_F(PauseTest, APauseDuringTheFirstThreeSecondsKeepsTheInformationPanelUpThatMuchLonger) {
  // The deadline is in game time, which the ten paused seconds do not advance: one second is used
  // before the pause and two are left after it.
  double due = now() + 3.0;
  run(1.0);
  press(*screen, "pause");
  run(10.0);
  EXPECT_TRUE(screen->info->activeSelf());
  press(*screen, "continu");
  runUntilJustBefore(due);
  EXPECT_TRUE(screen->info->activeSelf());
  step();
  EXPECT_FALSE(screen->info->activeSelf());
}

TEST_F(PauseTest, TheOtherGamesOpenTheirStorePages) {
  // The opened pages are compared as an ordered list, so the handlers must be pressed in this
  // order.
  for (const char* handler : {"zorvel", "quandle", "brisko", "velmar"}) press(*screen, handler);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.test/one", "https://store.test/two",
                                              "https://store.test/three", "https://store.test/four"}));
}

TEST_F(PauseTest, AMissingOverlayEndsPauseBeforeTheGameFreezes) {
  screen->pausescreen = nullptr;
  // The null overlay stops the handler at once. Speed, volume and the ad request keep their old
  // values only because pause touches the overlay before them.
  press(*screen, "pause");
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(engine.masterVolume(), 1.0f);
  EXPECT_EQ(interstitials, 0);
  EXPECT_EQ(engine.stoppedCallbacks(), 1u);
}

}  // namespace
}  // namespace bs::test
