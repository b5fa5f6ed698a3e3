// A replay holds the progress keys it started from by their places in the game's list of keys. The places the
// recorded runs use are fixed: a key may be added only after them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "flow/progress_keys.h"

namespace bs {
namespace {

// The list as replays of this format were recorded with it, place by place.
const std::vector<std::string> kRecordedPlaces = {
    "Levelnumber", "gunnumber", "btn",   "lev2",       "lev3",       "lev4",  "lev5",  "lev6",  "lev7",
    "lev8",        "lev9",      "lev10", "lev11",      "lev12",      "lev13", "lev14", "lev15", "lev16",
    "lev17",       "lev18",     "lev19", "lev20",      "lev21",      "lev22", "lev23", "lev24", "lev25",
    "lev26",       "lev27",     "lev28", "lev29",      "lev30",      "totalscore", "grandtotal", "gun1", "gun2",
    "gun3",        "gun4",      "rateus", "cont",
    // The missions' stars, added after every key above.
    "stars1", "stars2", "stars3", "stars4", "stars5", "stars6", "stars7", "stars8", "stars9", "stars10", "stars11",
    "stars12", "stars13", "stars14", "stars15", "stars16", "stars17", "stars18", "stars19", "stars20", "stars21",
    "stars22", "stars23", "stars24", "stars25", "stars26", "stars27", "stars28", "stars29", "stars30"};

TEST(ReplayKeyPlaces, KeysRecordedRunsNameByPlaceKeepTheirPlaces) {
  const std::vector<std::string> now = keys::all();
  ASSERT_GE(now.size(), kRecordedPlaces.size()) << "a key that recorded runs hold was taken out of the list";
  for (std::size_t place = 0; place < kRecordedPlaces.size(); ++place)
    EXPECT_EQ(now[place], kRecordedPlaces[place]) << "place " << place << " holds another key: new keys go at the end";
}

// A run recorded before the stars came (the bot's mission 3, kept for the fuzzer) still reads: its progress keys
// come back under their names, and the stars it knew nothing of read 0.
TEST(ReplayKeyPlaces, ARunRecordedBeforeTheStarsReadsItsKeysByTheirPlaces) {
  std::string file = std::string(BS_CONTENT_DIR) + "/../fuzz/corpus/replay/bot-mission03.bsreplay";
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  replay::Replay r = replay::decode(bytes, file);
  std::map<std::string, int32_t> keys(r.start.keys.begin(), r.start.keys.end());
  EXPECT_EQ(r.mission, 3);
  EXPECT_EQ(keys["Levelnumber"], 2) << "mission 3 is group 2 of GamePlay";
  EXPECT_EQ(keys["lev2"], 2);
  EXPECT_EQ(keys["lev3"], 3);
  EXPECT_EQ(keys["lev4"], 0) << "not won yet when the run started";
  EXPECT_EQ(keys["rateus"], 3) << "the level-selection screen's visits";
  for (int n = 1; n <= keys::kLastLevel; ++n) EXPECT_EQ(keys[keys::starsKey(n)], 0) << keys::starsKey(n);
  EXPECT_EQ(r.start.keys.size(), keys::all().size());
}

}  // namespace
}  // namespace bs
