// A watched run does nothing outside the game: in the shipped game a player pauses mission 1, turns "invert look"
// on in the options panel, taps the link to another game and goes home, with a replay session recording and the
// controls kept as the window keeps them. Watching that run opens no page (the screen says the run opened one
// there) and saves no controls; the player's controls are the ones the live run left.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/replay/session.h"
#include "app/settings/controls_keeper.h"
#include "levels/levels_fixture.h"
#include "platform/browser/browser.h"
#include "platform/content/project.h"
#include "platform/log/log.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// An opener that only notes the pages it was handed.
class NotingBrowser final : public Browser {
 public:
  std::vector<std::string>* opened;

 protected:
  bool launch(const std::string& address) override {
    opened->push_back(address);
    return true;
  }
};

class WatchedEffects : public ::testing::Test, public ShippedGame {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs_watch_effects_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    auto noting = std::make_unique<NotingBrowser>();
    noting->opened = &opened;
    setBrowser(std::move(noting));
    // The shipped content names no web page; the pause screen's first other game shows with one named.
    content::AppSettings pages;
    pages.otherGames[0] = "https://store.test/1";
    content::setAppSettings(pages);
    session = std::make_unique<replay::Session>(
        engine, "local",
        [this](const replay::Replay&, const std::string& bytes, bool) { recorded = replay::decode(bytes, "run"); },
        dir + "/bests");
  }
  void TearDown() override {
    session.reset();
    setBrowser(nullptr);
    content::setAppSettings({});
    fs::remove_all(dir);
  }
  // One frame as the window runs it: the game's frame, then the keeper saves what it changed.
  void frame() {
    engine.frame(kDt);
    keeper.keep();
  }
  void tap(const std::string& path) {
    Ref<Button> button = scene().find(path)->get<Button>();
    ASSERT_TRUE(button) << path;
    engine.post("finger", [button] { button->press(); });
    frame();
  }

  std::string dir;
  std::vector<std::string> opened;
  int saves = 0;
  ControlsKeeper keeper{engine, ControlSettings{}, [this](const ControlSettings&) { ++saves; }};
  std::unique_ptr<replay::Session> session;
  std::optional<replay::Replay> recorded;
};

TEST_F(WatchedEffects, AWatchedRunOpensNoPageAndSavesNoControls) {
  const std::string rows = "/PauseMenu/Options/Panel/";
  startMission({1, "GamePlay", 0});
  for (int i = 0; i < 50; ++i) frame();
  for (const std::string& path : std::vector<std::string>{"/PauseMenu/PauseButton", "/PauseMenu/PauseScreen/Options",
                                  rows + "InvertLook/Switch", rows + "Back", "/PauseMenu/PauseScreen/Zorvel",
                                  "/PauseMenu/PauseScreen/Home"})
    tap(path);
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_EQ(scene().name(), "MainMenu");
  ASSERT_TRUE(recorded) << "the run ended at the main menu";
  const std::string page = content::appSettings().otherGames[0];
  ASSERT_EQ(opened, std::vector<std::string>{page}) << "the live tap opened the page";
  ASSERT_EQ(saves, 1) << "the live tap on the switch saved the controls";
  ASSERT_TRUE(engine.controls().invertLook);
  // The player turns it off again before watching.
  engine.controls().invertLook = false;
  frame();
  ASSERT_EQ(saves, 2);

  bs::log().clear();
  session->watch(*recorded, "watched.bsreplay");
  frame();
  ASSERT_TRUE(session->watching());
  std::string noticeShown;
  for (int i = 0; session->watching() && i < 100000; ++i) {
    frame();
    if (Ref<GameObject> box = scene().find("/PauseMenu/PageNotice/Box"); box && box->activeInHierarchy())
      noticeShown = box->get<Text>()->text;
  }
  ASSERT_FALSE(session->watching());
  ASSERT_TRUE(session->lastWatched());
  EXPECT_EQ(session->lastWatched()->failure, "") << "the run played to the end it had";
  EXPECT_EQ(opened, std::vector<std::string>{page}) << "the watched tap opened the page again";
  EXPECT_EQ(noticeShown, "The run opened a web page here. A replay opens none.");
  const std::vector<std::string>& lines = bs::log().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "browser: not opened, a replay is playing: " + page), lines.end());
  EXPECT_EQ(saves, 2) << "the watched tap on the switch saved the controls";
  EXPECT_FALSE(engine.controls().invertLook) << "the player's controls are the ones they left";
  // Back in the game, a page opens again.
  EXPECT_TRUE(browser().open(page));
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace bs::test
