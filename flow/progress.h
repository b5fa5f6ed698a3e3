#pragma once
// The three ways the game encodes progress in the settings store: flags that hold their own number, counters read
// before their increment, and the bank of a completed mission's score into the cash.
#include <cstdint>
#include <string>

#include "platform/store/store.h"

namespace bs {

// Every sum over stored values goes through these: a big cash balance stops at the int32 limit instead of
// wrapping round to a negative one (and a signed overflow is undefined besides).
int32_t saturate(int64_t value);
int32_t saturatingAdd(int32_t a, int32_t b);
int32_t saturatingSub(int32_t a, int32_t b);

// A flag is set only when it holds exactly its own number; 0, another number or a bigger one means not set.
bool flagSet(const Store& store, const std::string& key, int32_t number);
void setFlag(Store& store, const std::string& key, int32_t number);

// Mission n (2 to 30) is unlocked by its own key; there is no chain rule between missions.
bool levelUnlocked(const Store& store, int n);
void unlockLevel(Store& store, int n);
// Mission n (1 to 29) has been won when the key it unlocks holds the next mission's number: only its goal writes
// that key. Mission 30's goal writes only "totalscore", which every mission's goal overwrites, so no key tells
// whether mission 30 was won, and it never reads as won.
bool levelWon(const Store& store, int n);
// Weapon slot k is owned when bought (1 to 4); slot 0 is always owned.
bool gunOwned(const Store& store, int k);
void markGunBought(Store& store, int k);

// Counts one more occasion of a counter ("rateus", "cont"): reads v, writes a fresh read plus 1, and returns v,
// the value the caller decides on.
int32_t countOccasion(Store& store, const std::string& key);
// The rating prompt shows on visits 1, 4, 7 ... of the level-selection screen.
bool ratingPromptDue(int32_t visitsBefore);
// The continue is offered on deaths 1, 3, 5 ..., counted over the life of the installation.
bool continueOffered(int32_t deathsBefore);

// Bonus banked with every completed mission.
inline constexpr int32_t kCompletionBonus = 1000;
// The new cash when the completion screen starts: "totalscore" + "grandtotal" + the bonus. The screen computes it
// once and writes that same value every frame, so the score is never added twice.
int32_t bankedTotal(const Store& store);

}  // namespace bs
