// A mission's three stars: each earned by a won run at or above its threshold, as the completion screen counts the
// figure (whole seconds left, health left, whole per cent of hits); kept for good, best of every run, one bit a star
// under the mission's key; the thresholds read from content/stars.json, and a broken file earns nothing new and
// takes nothing kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flow/progress_keys.h"
#include "missions/stars.h"
#include "platform/content/content.h"
#include "platform/content/content_error.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/store/memory_store.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// One bit a star, matching the bits `judgeStars` and `keepStars` store, so sets combine with | and
// compare as plain numbers: time and accuracy together are 0b101.
constexpr StarSet kTime = 0b001, kHealth = 0b010, kAccuracy = 0b100;
// In order: mission 7, 30 seconds left, 60 health, 50 per cent of shots hit. The cases below sit
// just at, just under or just over these three figures.
const StarThreshold kRow{7, 30, 60, 50};

// An empty `timeLeft` or `health` stands for a mission that has no such figure, which is not the
// same as having 0 of it. The mission number is left unset; a caller that needs one sets it
// afterwards.
MissionTally run(std::optional<float> timeLeft, std::optional<int32_t> health, int32_t shots, int32_t hits) {
  MissionTally t;
  t.timeLeft = timeLeft;
  t.health = health;
  t.shots = shots;
  t.hits = hits;
  return t;
}

struct EarnCase {
  const char* what;
  MissionTally tally;
  StarSet earned;
};

TEST(Stars, ARunEarnsEachStarAtOrAboveItsThresholdAsTheScreenCountsTheFigure) {
  const EarnCase cases[] = {
      {"every figure just at its threshold", run(30.0f, 60, 10, 5), kTime | kHealth | kAccuracy},
      {"every figure one short", run(29.0f, 59, 100, 49), 0},
      {"29.99 s left shows as 29 S: short", run(29.99f, 100, 0, 0), kHealth},
      {"30.7 s left shows as 30 S: enough", run(30.7f, 0, 0, 0), kTime},
      {"health one above, the clock well over", run(120.0f, 61, 3, 1), kTime | kHealth},
      {"two of four shots hit is 50 %", run(0.0f, 0, 4, 2), kAccuracy},
      {"99 of 199 shots is 49.7 %, shown 49 %", run(0.0f, 0, 199, 99), 0},
      {"no shot fired earns no accuracy star", run(45.0f, 100, 0, 0), kTime | kHealth},
      {"no countdown and no health: only accuracy can count", run(std::nullopt, std::nullopt, 2, 2), kAccuracy},
      {"health below 0 counts as 0", run(0.0f, -8, 0, 0), 0},
      {"a countdown run below 0 counts as 0 s", run(-3.0f, 0, 0, 0), 0},
  };
  for (const EarnCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole set is compared, so a star earned by mistake fails a case just as a missing one
    // does.
    EXPECT_EQ(starsEarned(kRow, c.tally), c.earned);
  }
  // A threshold of 0 is earned by any figure the mission had, 0 included, but not by one it lacked.
  const StarThreshold free{7, 0, 0, 0};
  // One shot and no hit is 0 per cent, which meets a threshold of 0.
  EXPECT_EQ(starsEarned(free, run(0.0f, 0, 1, 0)), kTime | kHealth | kAccuracy);
  // Without a shot there is no percentage at all, so even a threshold of 0 gives no accuracy star.
  EXPECT_EQ(starsEarned(free, run(std::nullopt, std::nullopt, 0, 0)), 0);
}

TEST(Stars, AStarOnceEarnedStaysAndEachMissionKeepsItsOwn) {
  MemoryStore store;
  keepStars(store, 4, kTime);
  // The second win adds its bit to the first: 0b001 and then 0b100 leave 0b101, not 0b100 alone.
  keepStars(store, 4, kAccuracy);
  keepStars(store, 4, 0);  // a run that earns none takes none away
  keepStars(store, 5, kHealth);
  EXPECT_EQ(starsKept(store, 4), kTime | kAccuracy);
  // Key and value are spelled out here instead of built from `keys::starsKey` and the constants,
  // so a change to the stored form, which would orphan stars already kept, fails the test.
  EXPECT_EQ(store.readInt("stars4"), 0b101);
  EXPECT_EQ(starsKept(store, 5), kHealth);
  EXPECT_EQ(starsKept(store, 6), 0) << "a key never written keeps none";
  EXPECT_EQ(starCount(starsKept(store, 4)), 2);
}

TEST(Stars, AKeyHoldingAnythingButTheThreeBitsKeepsNone) {
  // Masking off the low three bits would not do: -1 has all of them set and would read as three
  // stars, and 100 (0b1100100) would read as the accuracy star. 8 is the first value past 0b111.
  for (int32_t held : {-1, 8, 100, 1 << 30}) {
    SCOPED_TRACE(held);
    MemoryStore store;
    store.writeInt(keys::starsKey(9), held);
    EXPECT_EQ(starsKept(store, 9), 0);
    keepStars(store, 9, kHealth);
    // The unreadable value is dropped before the new star is added; or-ing health onto a held 8
    // would store 10, which again reads as none.
    EXPECT_EQ(store.readInt(keys::starsKey(9)), kHealth) << "the next win writes what it earned";
  }
}

// A folder holding only a thresholds file, installed as the game's content would be.
class ThresholdsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` writes the folder's final name over the X's, so the pattern has to be a writable
    // string of its own.
    std::string pattern = (fs::temp_directory_path() / "bs_stars_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    // The log is shared by the whole process; emptied here, the lines counted in a test are that
    // test's own.
    log().clear();
  }
  void TearDown() override {
    fs::remove_all(dir);
    log().clear();
  }
  std::string path() const { return dir + "/stars.json"; }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // anything reads it. Writing again replaces the earlier file.
  void write(const std::string& text) const { std::ofstream(path()) << text; }
  // `count` rows, row i for mission i.
  static std::string rows(int count = 30, int time = 20) {
    std::string out = "{\"missions\": [\n";
    for (int m = 1; m <= count; ++m)
      out += "  {\"mission\": " + std::to_string(m) + ", \"time\": " + std::to_string(time) +
             ", \"health\": 50, \"accuracy\": 40}" + (m < count ? ",\n" : "\n");
    return out + "]}\n";
  }
  static std::string replaced(std::string s, const std::string& from, const std::string& to) {
    // Changes the first match only. A fragment that is not in the text makes `replace` throw, so a
    // case cannot quietly test an unbroken file.
    s.replace(s.find(from), from.size(), to);
    return s;
  }
  std::string error(const std::string& text) const {
    write(text);
    try {
      readStarThresholds(path(), "stars.json");
    } catch (const content::ContentError& e) {
      return e.what();
    }
    // Matches no expected message, so a broken file that reads without complaint fails its case.
    return "(no error)";
  }
  std::string dir;
};

TEST_F(ThresholdsFile, ReadsOneRowAMissionInMissionOrder) {
  write(rows());
  StarThresholds t = readStarThresholds(path(), "stars.json");
  for (int m = 1; m <= 30; ++m) {
    EXPECT_EQ(t[static_cast<std::size_t>(m - 1)].mission, m);
    EXPECT_EQ(t[static_cast<std::size_t>(m - 1)].time, 20);
  }
}

struct BrokenCase {
  const char* what;
  std::string text;
  std::string message;  // the whole line begins with this
};

TEST_F(ThresholdsFile, ABrokenFileIsNamedWithItsLineColumnAndPlace) {
  const std::string good = rows();
  const BrokenCase cases[] = {
      {"not JSON", "{\"missions\": [", "stars.json:1:"},
      {"a row short", rows(29), "stars.json:1:14: /missions: expected a list of 30 missions' thresholds, got 29 rows"},
      {"a mission past the last", replaced(good, "\"mission\": 3,", "\"mission\": 31,"),
       "stars.json:4:15: /missions/2/mission: mission 31 is outside 1..30"},
      {"a mission given twice", replaced(good, "\"mission\": 3,", "\"mission\": 2,"),
       "stars.json:4:15: /missions/2/mission: mission 2 is given twice"},
      {"a negative threshold", replaced(good, "\"mission\": 5, \"time\": 20", "\"mission\": 5, \"time\": -4"),
       "stars.json:6:26: /missions/4/time: -4 is outside 0..3600"},
      {"accuracy over every shot", replaced(good, "\"mission\": 6, \"time\": 20, \"health\": 50, \"accuracy\": 40",
                                            "\"mission\": 6, \"time\": 20, \"health\": 50, \"accuracy\": 101"),
       "stars.json:7:56: /missions/5/accuracy: 101 is outside 0..100"},
      {"a number written as text", replaced(good, "\"mission\": 8, \"time\": 20", "\"mission\": 8, \"time\": \"20\""),
       "stars.json:9:26: /missions/7/time: expected an integer, got the string \"20\""},
      {"a misspelt star", replaced(good, "\"mission\": 9, \"time\"", "\"mission\": 9, \"tiem\""), "stars.json:10:26: /missions/8/tiem: unknown key \"tiem\" (did you mean \"time\"?)"},
      {"a star left out", replaced(good, ", \"health\": 50, \"accuracy\": 40}\n]", ", \"accuracy\": 40}\n]"),
       "stars.json:31:3: /missions/29: a mission's thresholds need \"health\""},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string said = error(c.text);
    // `rfind` from position 0 tests for a prefix, which leaves the end of a message free; for the
    // text that is not JSON, only the file and line are fixed.
    EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
  }
}

TEST_F(ThresholdsFile, ABrokenFileEarnsNoStarTakesNoneKeptAndIsToldOfOnceUntilMended) {
  // The installed content is this folder: copy the shipped project so that it installs.
  fs::copy_file(fs::path(BS_CONTENT_DIR) / "project.json", fs::path(dir) / "project.json");
  fs::create_directory(fs::path(dir) / "templates");
  Engine engine;
  content::Content content(engine, dir);
  content.install();
  MemoryStore store;
  store.writeInt(keys::starsKey(5), kHealth);
  // Replaces the whole shared tally before each judging, so nothing carries over from the win
  // before. Its figures (100 s, 100 health, 1 hit of 1 shot) clear all three thresholds `rows()`
  // writes: 20, 50 and 40.
  auto winMissionFive = [&] {
    MissionTally::won = run(100.0f, 100, 1, 1);
    MissionTally::won.mission = 5;
    judgeStars(store);
  };

  write(replaced(rows(), "\"mission\": 5,", "\"mission\": 50,"));
  winMissionFive();
  winMissionFive();
  EXPECT_EQ(MissionTally::won.stars, 0) << "no star earned against a file that does not read";
  EXPECT_EQ(store.readInt(keys::starsKey(5)), kHealth) << "the star kept before stays";
  // Two wins against the same broken file, one line in the log.
  ASSERT_EQ(log().lines().size(), 1u) << testing::PrintToString(log().lines());
  EXPECT_NE(log().lines()[0].find("stars.json:6:15: /missions/4/mission: mission 50 is outside 1..30"), std::string::npos)
      << log().lines()[0];

  // The content is not installed again: the next judging has to pick up the mended file by itself.
  write(rows());
  winMissionFive();
  EXPECT_EQ(MissionTally::won.stars, kTime | kHealth | kAccuracy) << "the mended file is read again";
  EXPECT_EQ(store.readInt(keys::starsKey(5)), kTime | kHealth | kAccuracy);
  EXPECT_EQ(log().lines().size(), 1u);
  // `won` is static and outlives this test, so it is put back for whatever runs next in the
  // process.
  MissionTally::reset();
}

TEST(ShippedStars, TheShippedThresholdsReadAndAskForSomethingOfEveryMission) {
  std::string file = std::string(BS_CONTENT_DIR) + "/stars.json";
  StarThresholds t = readStarThresholds(file, file);
  for (const StarThreshold& row : t) {
    SCOPED_TRACE(row.mission);
    // Single thresholds of 0 are allowed; only a row with nothing but zeros fails.
    EXPECT_GT(row.time + row.health + row.accuracy, 0) << "a mission whose stars come for nothing";
  }
}

}  // namespace
}  // namespace bs::test
