#pragma once
// Personal bests, one a mission: the best run's replay itself, kept in a folder of its own beside the settings
// store ("bests/mission07.bsreplay"). Its score and time left are read from the replay's own outcome, so a best and
// the run that made it cannot disagree, and nothing joins the store the game keeps its progress in (a player who
// deletes the folder forgets the bests and keeps the progress).
#include <map>
#include <optional>
#include <string>

#include "app/replay/replay.h"

namespace bs::replay {

struct Best {
  int64_t score = 0;
  float timeLeft = 0;
  std::string file;  // the best run's replay, to watch again
};

// Only a won run (one that ended on the completion screen) counts; it beats a best with a higher score, or with the
// same score and more time left.
bool won(const Outcome& run);
bool beats(const Outcome& run, const std::optional<Best>& best);

class Bests {
 public:
  // Added to the name of a best's file that does not read when a new best takes its place; one set aside before is
  // never written over: the next is "<file>.unread-2", then "-3", and so on.
  static constexpr char kSetAside[] = ".unread";

  // Removes the part files of bests a killed run was writing.
  explicit Bests(std::string dir);
  const std::string& dir() const { return dir_; }
  // The best of mission m so far; none when there is none or its file does not read (logged; the next won run
  // takes its place and the file is set aside beside it).
  std::optional<Best> best(int mission) const;
  // Keeps the run as its mission's best when it beats the best so far; true when it did: a new best.
  bool consider(const Replay& replay, const std::string& bytes);

 private:
  std::string fileOf(int mission) const;
  std::string dir_;
  mutable std::map<int, std::optional<Best>> read_;  // by mission, as last read or kept
};

}  // namespace bs::replay
