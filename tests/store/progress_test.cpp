// The progress encodings over an in-memory store: flags that hold their own number, counters decided on the value
// read before the increment, banking, and sums that stop at the int32 limits.
#include <gtest/gtest.h>

#include <limits>

#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "platform/store/memory_store.h"

namespace bs {
namespace {

// The ends of the int32 range, where the sums and counters below must stop instead of wrapping
// around.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(ProgressKeys, AreSpelledAsPlayersStoresHoldThem) {
  // The spellings are written out because they are the stored format: changing a constant would
  // leave the old value under a key that nobody reads, and the player would lose it. Upper and
  // lower case count.
  EXPECT_STREQ(keys::kLevelNumber, "Levelnumber");
  EXPECT_STREQ(keys::kGunNumber, "gunnumber");
  EXPECT_STREQ(keys::kBtn, "btn");
  EXPECT_STREQ(keys::kTotalScore, "totalscore");
  EXPECT_STREQ(keys::kGrandTotal, "grandtotal");
  EXPECT_STREQ(keys::kRateUs, "rateus");
  EXPECT_STREQ(keys::kCont, "cont");
  // The number is appended without leading zeros, so 2 gives lev2 and not lev02.
  EXPECT_EQ(keys::levelKey(2), "lev2");
  EXPECT_EQ(keys::levelKey(30), "lev30");
  EXPECT_EQ(keys::gunKey(1), "gun1");
  EXPECT_EQ(keys::gunKey(4), "gun4");
}

TEST(Progress, AFreshInstallationHasOnlyTheFirstMissionAndSlotZero) {
  MemoryStore store;
  for (int n = keys::kFirstLockedLevel; n <= keys::kLastLevel; ++n) EXPECT_FALSE(levelUnlocked(store, n)) << n;
  // Slot 0 counts as owned although nothing is stored for it; the bought guns start at
  // kFirstBoughtGun.
  EXPECT_TRUE(gunOwned(store, 0));
  for (int k = keys::kFirstBoughtGun; k <= keys::kLastGun; ++k) EXPECT_FALSE(gunOwned(store, k)) << k;
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 0);
  // The checks above must not leave keys holding 0 behind.
  EXPECT_TRUE(store.values().empty()) << "looking must not write";
}

TEST(Progress, AFlagIsSetOnlyByItsOwnNumber) {
  struct Case {
    int32_t stored;
    bool unlocked;
  };
  // Mission 5: only 5 unlocks it; a neighbour's number, a bigger one or a negative one does not.
  for (Case c : {Case{5, true}, Case{7, false}, Case{4, false}, Case{6, false}, Case{-5, false}, Case{1, false},
                 Case{kMax, false}}) {
    // A new store for each case, so that no earlier flag can influence the next one.
    MemoryStore store;
    store.writeInt("lev5", c.stored);
    EXPECT_EQ(levelUnlocked(store, 5), c.unlocked) << "lev5 holding " << c.stored;
  }
  MemoryStore store;
  store.writeInt("gun3", 3);
  // Holds the number of another gun: it is not zero, yet gun 2 must still count as not owned.
  store.writeInt("gun2", 3);
  EXPECT_TRUE(gunOwned(store, 3));
  EXPECT_FALSE(gunOwned(store, 2));
}

TEST(Progress, EachMissionIsUnlockedOnItsOwnWithoutAChain) {
  MemoryStore store;
  // Mission 12 is stored without any mission before it, which would fail if unlocking looked at
  // the neighbours.
  store.writeInt("lev12", 12);
  EXPECT_TRUE(levelUnlocked(store, 12));
  EXPECT_FALSE(levelUnlocked(store, 11));
  EXPECT_FALSE(levelUnlocked(store, 13));
}

TEST(Progress, SettingAFlagWritesItsNumberAndSettingItAgainChangesNothing) {
  MemoryStore store;
  unlockLevel(store, 5);
  markGunBought(store, 4);
  EXPECT_EQ(store.readInt("lev5"), 5);
  EXPECT_EQ(store.readInt("gun4"), 4);
  unlockLevel(store, 5);  // completing mission 4 a second time
  EXPECT_EQ(store.readInt("lev5"), 5);
  // Two keys for three calls: the repeated unlock found its key and added no other.
  EXPECT_EQ(store.values().size(), 2u);
}

TEST(Progress, TheRatingPromptDecidesOnTheVisitsBeforeThisOne) {
  struct Case {
    int32_t before;
    bool prompt;
  };
  // Prompts are expected at 0, 3 and 6 earlier visits, so the very first visit prompts.
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}, Case{4, false}, Case{6, true}}) {
    MemoryStore store;
    store.writeInt(keys::kRateUs, c.before);
    // Stores the count plus one but returns the count from before: with 3 stored it returns 3,
    // which prompts, and leaves 4 behind. Deciding on the new value would shift every prompt by
    // one visit.
    int32_t visits = countOccasion(store, keys::kRateUs);
    EXPECT_EQ(visits, c.before);
    EXPECT_EQ(ratingPromptDue(visits), c.prompt) << "rateus holding " << c.before;
    EXPECT_EQ(store.readInt(keys::kRateUs), c.before + 1);
  }
}

TEST(Progress, TheContinueIsOfferedOnEveryOtherDeathOfTheInstallation) {
  MemoryStore store;
  // The calls return 0, 1 and 2 in turn, so the offer is made, withheld and made again.
  EXPECT_TRUE(continueOffered(countOccasion(store, keys::kCont)));
  EXPECT_FALSE(continueOffered(countOccasion(store, keys::kCont)));
  EXPECT_EQ(store.readInt(keys::kCont), 2);
  EXPECT_TRUE(continueOffered(countOccasion(store, keys::kCont)));
}

TEST(Progress, ACounterAtTheLimitStaysThereInsteadOfTurningNegative) {
  MemoryStore store;
  store.writeInt(keys::kRateUs, kMax);
  // One more than the limit would wrap to a negative number; the count stays put instead, and so
  // does the stored value.
  EXPECT_EQ(countOccasion(store, keys::kRateUs), kMax);
  EXPECT_EQ(store.readInt(keys::kRateUs), kMax);
}

TEST(Progress, BankingAddsTheScoreAndTheBonusToTheCash) {
  MemoryStore store;
  store.writeInt(keys::kTotalScore, 350);
  store.writeInt(keys::kGrandTotal, 1200);
  // 350 of score and 1200 of cash make 1550; the remaining 1000 is the fixed bonus.
  EXPECT_EQ(bankedTotal(store), 2550);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 1200) << "computing the bank writes nothing";
}

TEST(Progress, ACompletionScreenLeftUpForManyFramesBanksTheScoreOnce) {
  MemoryStore store;
  store.writeInt(keys::kTotalScore, 350);
  store.writeInt(keys::kGrandTotal, 1200);
  // The sum is taken once, before the frames. Taking it again in each frame would add score and
  // bonus every time: 2550 would become 3900 in the next frame.
  int32_t totalsum = bankedTotal(store);  // when the screen starts
  for (int frame = 0; frame < 100; ++frame) store.writeInt(keys::kGrandTotal, totalsum);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 2550);
}

TEST(Progress, SumsStopAtTheInt32Limits) {
  struct Case {
    int32_t a, b, sum, difference;
  };
  // Each case checks a sum and a difference. In the pair 0 and kMin, the difference would be
  // 2147483648, one more than int32 holds, so it stops at kMax.
  for (Case c : {Case{kMax, 1, kMax, kMax - 1}, Case{kMin, -1, kMin, kMin + 1}, Case{kMax, kMax, kMax, 0},
                 Case{kMin, kMin, kMin, 0}, Case{kMax, kMin, -1, kMax}, Case{0, kMin, kMin, kMax},
                 Case{1500, -2000, -500, 3500}, Case{kMin, kMax, -1, kMin}}) {
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(saturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(Progress, BankingABigBalanceStopsAtTheLimit) {
  struct Case {
    int32_t score, cash, banked;
  };
  // The three terms are added at once, so an early clamp cannot shift the result.
  for (Case c : {Case{kMax, 0, kMax}, Case{0, kMax - 999, kMax}, Case{kMax, kMax, kMax}, Case{kMin, kMin, kMin},
                 Case{kMax, kMin, 999}, Case{kMin, -1000, kMin}, Case{kMin + 1, -2000, kMin}}) {
    MemoryStore store;
    store.writeInt(keys::kTotalScore, c.score);
    store.writeInt(keys::kGrandTotal, c.cash);
    // For kMax and kMin the exact sum is -1 + 1000 = 999. Clamping score plus bonus first would
    // give kMax and then -1. Likewise kMin - 1000 + 1000 must come out as kMin, not as kMin +
    // 1000.
    EXPECT_EQ(bankedTotal(store), c.banked) << c.score << " + " << c.cash;
  }
}

}  // namespace
}  // namespace bs
