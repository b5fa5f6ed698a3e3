/*
 * Reads and writes progress as plain integers in the settings store. Levels and guns share the
 * flag helpers, a win is read from the next level's flag, and sums are clamped to the int32 range.
 * No state is kept here, so each answer reflects the store at the time of the call.
 */
#include "flow/progress.h"

#include <algorithm>
#include <limits>

#include "flow/progress_keys.h"

namespace bs {

int32_t saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Widening a before the addition keeps the sum exact until the clamp: 2147483647 + 1 stays
// 2147483647.
int32_t saturatingAdd(int32_t a, int32_t b) { return saturate(int64_t{a} + b); }

int32_t saturatingSub(int32_t a, int32_t b) { return saturate(int64_t{a} - b); }

bool flagSet(const Store& store, const std::string& key, int32_t number) { return store.readInt(key) == number; }

void setFlag(Store& store, const std::string& key, int32_t number) { store.writeInt(key, number); }

bool levelUnlocked(const Store& store, int n) { return flagSet(store, keys::levelKey(n), n); }

void unlockLevel(Store& store, int n) { setFlag(store, keys::levelKey(n), n); }

bool levelWon(const Store& store, int n) { return n < keys::kLastLevel && levelUnlocked(store, n + 1); }

bool gunOwned(const Store& store, int k) { return k == 0 || flagSet(store, keys::gunKey(k), k); }

void markGunBought(Store& store, int k) { setFlag(store, keys::gunKey(k), k); }

int32_t countOccasion(Store& store, const std::string& key) {
  int32_t before = store.readInt(key);
  store.writeInt(key, saturatingAdd(store.readInt(key), 1));
  return before;
}

bool ratingPromptDue(int32_t visitsBefore) { return visitsBefore % 3 == 0; }

bool continueOffered(int32_t deathsBefore) { return deathsBefore % 2 == 0; }

// All three parts are added in 64 bits and clamped once at the end: 600 + 2000 + 1000 gives 3600.
int32_t bankedTotal(const Store& store) {
  return saturate(int64_t{store.readInt(keys::kTotalScore)} + store.readInt(keys::kGrandTotal) + kCompletionBonus);
}

}  // namespace bs
