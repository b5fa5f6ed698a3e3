/*
 * Turns finished mission results into two reports, a text table and a JSON document. Both take
 * time left, health and accuracy from the same star rules, through one helper that yields nothing
 * for a lost mission; the table shows that as "-" and the JSON as null. Nothing is kept between
 * calls.
 */
#include "app/autoplay/report.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "missions/stars.h"

namespace bs::autoplay {

namespace {

// The figures as the stars judge them (missions/stars.h), so that the table, the JSON and the stars agree.
MissionTally tallyOf(const MissionResult& r) {
  MissionTally t;
  t.shots = r.shots;
  t.hits = r.hits;
  t.timeLeft = r.timeLeft;
  t.health = r.health;
  return t;
}

// A lost mission has no figure, whatever its result holds; a won one may still have none if the
// star kind gives none.
std::optional<int32_t> figure(const MissionResult& r, const StarKind& kind) {
  return r.won ? kind.figure(tallyOf(r)) : std::nullopt;
}

// The figure as the completion screen shows it: "29 S", "64", "66 %"; "-" for none.
std::string shown(const MissionResult& r, const StarKind& kind) {
  std::optional<int32_t> v = figure(r, kind);
  return v ? fmt::format("{}{}", *v, kind.unit) : "-";
}

// Names come out in the order of kStarKinds, not of the bits: two set bits give "time health", no
// bits give "-".
std::string starNames(uint8_t stars) {
  std::string out;
  for (const StarKind& k : kStarKinds)
    if (stars & k.bit) out += (out.empty() ? "" : " ") + std::string(k.name);
  return out.empty() ? "-" : out;
}

}  // namespace

std::string reportTable(const std::vector<MissionResult>& results) {
  // The widths here must match those in the row format below, or the columns drift apart.
  std::string out = fmt::format("{:>7}  {:>4}  {:>5}  {:>5}  {:>6}  {:>5}  {:>5}  {:>8}  {}\n", "mission", "won", "tries",
                                "left", "health", "shots", "hits", "accuracy", "stars");
  for (const MissionResult& r : results)
    out += fmt::format("{:>7}  {:>4}  {:>5}  {:>5}  {:>6}  {:>5}  {:>5}  {:>8}  {}\n", r.mission, r.won ? "yes" : "no",
                       r.tries, shown(r, kStarKinds[0]), shown(r, kStarKinds[1]), r.shots, r.hits,
                       shown(r, kStarKinds[2]), starNames(r.won ? r.stars : 0));
  return out;
}

std::string reportJson(const std::vector<MissionResult>& results, std::string_view bot) {
  nlohmann::ordered_json missions = nlohmann::ordered_json::array();
  // A default-constructed JSON value is null, which is how an absent figure is written.
  auto value = [](std::optional<int32_t> v) { return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(); };
  for (const MissionResult& r : results) {
    nlohmann::ordered_json stars = nlohmann::ordered_json::array();
    for (const StarKind& k : kStarKinds)
      if (r.won && (r.stars & k.bit)) stars.push_back(k.name);
    // Shots, hits, score and seconds are written for lost missions too. Seconds keep one decimal:
    // 41.27 becomes 412.7, rounds to 413 and is written as 41.3.
    missions.push_back({{"mission", r.mission},
                        {"won", r.won},
                        {"tries", r.tries},
                        {"score", r.score},
                        {"seconds", std::round(r.seconds * 10) / 10},
                        {"timeLeft", value(figure(r, kStarKinds[0]))},
                        {"health", value(figure(r, kStarKinds[1]))},
                        {"shots", r.shots},
                        {"hits", r.hits},
                        {"accuracy", value(figure(r, kStarKinds[2]))},
                        {"stars", stars}});
  }
  nlohmann::ordered_json report = {{"bot", bot}, {"missions", missions}};
  return report.dump(1) + "\n";
}

}  // namespace bs::autoplay
