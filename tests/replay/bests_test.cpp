// Personal bests: a won run beats the best with a higher score, or the same score and more time left; a lost or
// abandoned run never counts; the best run's replay is the one kept, and a best whose file is damaged gives way.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/replay/bests.h"
#include "app/replay/replay_files.h"
#include "app/game_version.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

struct Played {
  const char* screen;
  int64_t score;
  float timeLeft;
  bool newBest;
};

struct Case {
  const char* name;
  std::vector<Played> runs;  // of mission 7, in order
  int64_t bestScore;
  float bestTimeLeft;
};

const Case kCases[] = {
    {"TheFirstWonRun", {{"GameComplete", 400, 20, true}}, 400, 20},
    {"AHigherScore", {{"GameComplete", 400, 20, true}, {"GameComplete", 450, 5, true}}, 450, 5},
    {"ALowerScoreWithMoreTime", {{"GameComplete", 400, 20, true}, {"GameComplete", 350, 40, false}}, 400, 20},
    {"TheSameScoreWithMoreTime", {{"GameComplete", 400, 20, true}, {"GameComplete", 400, 21.5f, true}}, 400, 21.5f},
    {"TheSameScoreAndTime", {{"GameComplete", 400, 20, true}, {"GameComplete", 400, 20, false}}, 400, 20},
    {"LostAndLeftRunsNeverCount",
     {{"GameOver", 900, 0, false}, {"LevelSelection", 800, 50, false}, {"GameComplete", 100, 1, true}},
     100, 1},
};

class PersonalBests : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs_bests_XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir); }
  static replay::Replay run(const Played& p) {
    replay::Replay r;
    r.version = gameVersion();
    r.mission = 7;
    r.start.scene = "GamePlay";
    r.outcome.screen = p.screen;
    r.outcome.score = p.score;
    r.outcome.timeLeft = p.timeLeft;
    return r;
  }
  std::string dir;
};

TEST_P(PersonalBests, KeepTheBestWonRunAndItsReplay) {
  const Case& c = GetParam();
  replay::Bests bests(dir + "/bests");
  for (const Played& p : c.runs) {
    replay::Replay r = run(p);
    EXPECT_EQ(bests.consider(r, replay::encode(r)), p.newBest) << p.screen << " " << p.score << " " << p.timeLeft;
  }
  ASSERT_TRUE(bests.best(7));
  EXPECT_EQ(bests.best(7)->score, c.bestScore);
  EXPECT_EQ(bests.best(7)->timeLeft, c.bestTimeLeft);
  EXPECT_FALSE(bests.best(8)) << "another mission has none";
  // The kept file is the best run's replay, read afresh as the next start of the game reads it.
  replay::Bests later(dir + "/bests");
  ASSERT_TRUE(later.best(7));
  EXPECT_EQ(later.best(7)->score, c.bestScore);
  EXPECT_EQ(replay::load(later.best(7)->file).outcome.timeLeft, c.bestTimeLeft);
}

INSTANTIATE_TEST_SUITE_P(Runs, PersonalBests, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST_F(PersonalBests, ABestThatDoesNotReadCountsAsNoneAndIsSetAsideForTheNextWonRun) {
  replay::Replay older = run({"GameComplete", 900, 60, true});
  older.version = "0.0.9";  // a best of the version before
  for (const std::string& bytes : {std::string("BSREPLAY and then nothing that reads"), replay::encode(older)}) {
    SCOPED_TRACE(bytes.substr(0, 20));
    fs::remove_all(dir + "/bests");  // each case on a folder of its own
    fs::create_directories(dir + "/bests");
    replay::writeBytes(dir + "/bests/mission07.bsreplay", bytes);
    replay::Bests bests(dir + "/bests");
    EXPECT_FALSE(bests.best(7));
    replay::Replay r = run({"GameComplete", 50, 3, true});
    EXPECT_TRUE(bests.consider(r, replay::encode(r)));
    EXPECT_EQ(replay::load(dir + "/bests/mission07.bsreplay").outcome.score, 50);
    EXPECT_EQ(replay::readBytes(dir + "/bests/mission07.bsreplay" + replay::Bests::kSetAside), bytes);
    // Later bests beat ones that read: the file set aside stays the one that did not.
    for (int score : {60, 70}) {
      replay::Replay better = run({"GameComplete", score, 3, true});
      EXPECT_TRUE(bests.consider(better, replay::encode(better)));
    }
    EXPECT_EQ(replay::load(dir + "/bests/mission07.bsreplay").outcome.score, 70);
    EXPECT_EQ(replay::readBytes(dir + "/bests/mission07.bsreplay" + replay::Bests::kSetAside), bytes);
  }
}

TEST_F(PersonalBests, EachBestThatDoesNotReadIsSetAsideUnderANameOfItsOwn) {
  fs::create_directories(dir + "/bests");
  const std::string best = dir + "/bests/mission07.bsreplay";
  const std::vector<std::string> unread = {"BSREPLAY first damage", "BSREPLAY second damage", "BSREPLAY third"};
  for (std::size_t i = 0; i < unread.size(); ++i) {
    replay::writeBytes(best, unread[i]);
    replay::Bests bests(dir + "/bests");
    replay::Replay r = run({"GameComplete", 10 + static_cast<int64_t>(i), 3, true});
    EXPECT_TRUE(bests.consider(r, replay::encode(r)));
  }
  EXPECT_EQ(replay::load(best).outcome.score, 12);
  EXPECT_EQ(replay::readBytes(best + replay::Bests::kSetAside), unread[0]);
  EXPECT_EQ(replay::readBytes(best + replay::Bests::kSetAside + std::string("-2")), unread[1]);
  EXPECT_EQ(replay::readBytes(best + replay::Bests::kSetAside + std::string("-3")), unread[2]);
}

// The part files a killed write left are removed when the folder is next opened; those of a write still going on
// (this process's), and files that are not the game's, stay.
TEST_F(PersonalBests, OpeningTheirFolderRemovesOnlyThePartFilesOfKilledWrites) {
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string folder = dir + "/bests";
  fs::create_directories(folder);
  const std::vector<std::pair<std::string, bool>> files = {
      {"mission07.bsreplay.part", false},                                          // an older build's
      {fmt::format("mission07.bsreplay.{}.part", ended), false},                    // a process that has ended
      {fmt::format("mission08.bsreplay.{}.part", getpid()), true},                  // a write going on
      {"mission07.bsreplay", true},
      {"notes.part", true},
      {"mission07.bsreplay.unread", true},
  };
  for (bool asBests : {true, false}) {
    SCOPED_TRACE(asBests ? "the bests" : "a folder of runs");
    for (const auto& [name, kept] : files) std::ofstream(folder + "/" + name) << "x";
    if (asBests)
      replay::Bests bests(folder);
    else
      replay::ReplayFolder runs(folder);
    for (const auto& [name, kept] : files) EXPECT_EQ(fs::exists(folder + "/" + name), kept) << name;
  }
}

}  // namespace
}  // namespace bs::test
