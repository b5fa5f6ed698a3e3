/*
 * Reads each mission's star thresholds from stars.json and compares a won run's figures with its
 * mission's row. judgeStars drives this: starThresholds supplies the table or nullptr, starsEarned
 * turns the tally into bits, and keepStars merges them into the store. The parsed table stays
 * cached between calls until the file's text differs. kStarKinds ties a star's name, bit,
 * threshold field and figure together, so reading and judging loop over the same entries.
 */
#include "missions/stars.h"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <memory>

#include "flow/progress_keys.h"
#include "platform/content/content.h"
#include "platform/content/document.h"
#include "platform/content/values.h"
#include "platform/log/log.h"

namespace bs {

namespace {

// Rounds down, where the countdown's label rounds to the nearest: 30.9 seconds left counts as 30
// and misses a threshold of 31. A time below zero counts as 0.
std::optional<int32_t> secondsLeft(const MissionTally& t) {
  if (!t.timeLeft) return std::nullopt;
  return static_cast<int32_t>(std::floor(std::max(*t.timeLeft, 0.0f)));
}
std::optional<int32_t> healthLeft(const MissionTally& t) {
  if (!t.health) return std::nullopt;
  return std::max(*t.health, 0);
}
std::optional<int32_t> accuracy(const MissionTally& t) { return t.accuracy(); }

using content::Json;
using content::Where;

StarThresholds readRows(const content::Document& doc) {
  return doc.guard([&] {
    Where root;
    content::requireObject(doc.root, root, "the star thresholds: {\"missions\": [...]}");
    content::allowOnly(doc.root, root, {"missions"});
    if (!doc.root.contains("missions")) content::fail(root, "the star thresholds need \"missions\"");
    Where list = root.member("missions");
    const Json& rows = doc.root["missions"];
    if (!rows.is_array() || rows.size() != kMissionCount)
      content::fail(list, fmt::format("expected a list of {} missions' thresholds, got {}", kMissionCount,
                                      rows.is_array() ? fmt::format("{} rows", rows.size()) : content::describe(rows)));
    StarThresholds out{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Where at = list.element(static_cast<int>(i));
      const Json& row = content::requireObject(rows[i], at, "a mission's thresholds {\"mission\": N, \"time\": S, ...}");
      content::allowOnly(row, at, {"mission", "time", "health", "accuracy"});
      for (std::string_view need : {"mission", "time", "health", "accuracy"})
        if (!row.contains(need)) content::fail(at, fmt::format("a mission's thresholds need \"{}\"", need));
      int mission = content::readInt(row["mission"], at.member("mission"));
      if (mission < 1 || mission > kMissionCount)
        content::fail(at.member("mission"), fmt::format("mission {} is outside 1..{}", mission, kMissionCount));
      // Rows may come in any order: mission 7 fills index 6 wherever it stands in the list.
      StarThreshold& slot = out[static_cast<std::size_t>(mission - 1)];
      // 0 marks a free slot, since accepted missions start at 1. With exactly kMissionCount rows,
      // all in range and none repeated, no slot can stay empty.
      if (slot.mission != 0) content::fail(at.member("mission"), fmt::format("mission {} is given twice", mission));
      slot.mission = mission;
      for (const StarKind& k : kStarKinds) {
        Where value = at.member(k.name);
        int32_t v = content::readInt(row[std::string(k.name)], value);
        if (v < 0 || v > k.most) content::fail(value, fmt::format("{} is outside 0..{}", v, k.most));
        slot.*k.threshold = v;
      }
    }
    return out;
  });
}

}  // namespace

// Each name is also a JSON key, so it has to match the key lists in readRows. The three bits
// together make kAllStars; another kind would need that mask widened too.
const std::array<StarKind, 3> kStarKinds = {{
    {"time", 0b001, &StarThreshold::time, &secondsLeft, " S", 3600},
    {"health", 0b010, &StarThreshold::health, &healthLeft, "", 100},
    {"accuracy", 0b100, &StarThreshold::accuracy, &accuracy, " %", 100},
}};

StarSet starsEarned(const StarThreshold& row, const MissionTally& tally) {
  StarSet earned = 0;
  // An absent figure earns nothing even against a threshold of 0, while an equal figure earns the
  // star. With thresholds 30, 60 and 40, a run with 30.9 seconds, 59 health and 40 % gets 0b001 |
  // 0b100 = 5.
  for (const StarKind& k : kStarKinds)
    if (std::optional<int32_t> figure = k.figure(tally); figure && *figure >= row.*k.threshold) earned |= k.bit;
  return earned;
}

StarSet starsKept(const Store& store, int mission) {
  int32_t held = store.readInt(keys::starsKey(mission));
  // A value out of range is dropped whole, not masked: 9 gives no stars, though its lowest bit is
  // set.
  return held >= 0 && held <= kAllStars ? static_cast<StarSet>(held) : 0;
}

void keepStars(Store& store, int mission, StarSet earned) {
  StarSet kept = starsKept(store, mission);
  // An unchanged best is not written again.
  if ((kept | earned) != kept) store.writeInt(keys::starsKey(mission), kept | earned);
}

int starCount(StarSet stars) { return static_cast<int>(std::bitset<8>(stars & kAllStars).count()); }

StarThresholds readStarThresholds(const std::string& path, const std::string& shownAs) {
  return readRows(content::readDocument(path, shownAs));
}

// The pointer stays valid only until a later call finds different text and frees the table, so
// fetch it anew for each use.
const StarThresholds* starThresholds() {
  // The last text read and what it gave; a broken file is told of once, not at every goal.
  static std::string lastText;
  static std::unique_ptr<StarThresholds> last;
  // Tells the first call from a repeat: lastText starts empty, so without this flag an empty or
  // unreadable file would match it at once and its error would never be logged.
  static bool read = false;
  const std::string& folder = content::installedFolder();
  if (folder.empty()) return nullptr;
  std::string path = (std::filesystem::path(folder) / "stars.json").string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;  // content whose missions have no stars (a test's)
  std::string shown = content::shownPath(path);
  std::optional<std::string> unread;
  std::string text;
  try {
    text = content::readText(path, shown);
  } catch (const content::ContentError& e) {
    unread = e.what();
  }
  if (read && text == lastText) return last.get();
  read = true;
  lastText = text;
  // Dropped before parsing, so a file that no longer parses yields nullptr and not the previous
  // thresholds.
  last.reset();
  try {
    if (!unread) last = std::make_unique<StarThresholds>(readRows(content::parseDocument(shown, text)));
  } catch (const content::ContentError& e) {
    unread = e.what();
  }
  if (unread) log().write(fmt::format("error: {}; no star is earned until it reads", *unread));
  return last.get();
}

void judgeStars(Store& store) {
  MissionTally& won = MissionTally::won;
  const StarThresholds* thresholds = starThresholds();
  if (!thresholds || won.mission < 1 || won.mission > kMissionCount) return;
  // Holds what this run alone earned; stars kept from earlier runs are not mixed in.
  won.stars = starsEarned((*thresholds)[static_cast<std::size_t>(won.mission - 1)], won);
  keepStars(store, won.mission, won.stars);
}

}  // namespace bs
