// A replay holds the progress keys it started from by their places in the game's list of keys. The places the
// recorded runs use are fixed: a key may be added only after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/progress_keys.h"

namespace bs {
namespace {

// The list as replays of this format were recorded with it, place by place.
const std::vector<std::string> kRecordedPlaces = {
    "Levelnumber", "gunnumber", "btn",   "lev2",       "lev3",       "lev4",  "lev5",  "lev6",  "lev7",
    "lev8",        "lev9",      "lev10", "lev11",      "lev12",      "lev13", "lev14", "lev15", "lev16",
    "lev17",       "lev18",     "lev19", "lev20",      "lev21",      "lev22", "lev23", "lev24", "lev25",
    "lev26",       "lev27",     "lev28", "lev29",      "lev30",      "totalscore", "grandtotal", "gun1", "gun2",
    "gun3",        "gun4",      "rateus", "cont"};

TEST(ReplayKeyPlaces, KeysRecordedRunsNameByPlaceKeepTheirPlaces) {
  const std::vector<std::string> now = keys::all();
  ASSERT_GE(now.size(), kRecordedPlaces.size()) << "a key that recorded runs hold was taken out of the list";
  for (std::size_t place = 0; place < kRecordedPlaces.size(); ++place)
    EXPECT_EQ(now[place], kRecordedPlaces[place]) << "place " << place << " holds another key: new keys go at the end";
}

}  // namespace
}  // namespace bs
