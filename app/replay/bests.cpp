#include "app/replay/bests.h"

#include <fmt/format.h>

#include <filesystem>

#include "app/files/durable_file.h"
#include "app/replay/replay_files.h"
#include "platform/log/log.h"

namespace bs::replay {

namespace fs = std::filesystem;

namespace {

// The first name free to set `file` aside under: "<file>.unread", then "<file>.unread-2" and on.
std::string setAsideName(const std::string& file) {
  std::string name = file + Bests::kSetAside;
  std::error_code e;
  for (int n = 2; fs::exists(fs::symlink_status(name, e)); ++n)
    name = fmt::format("{}{}-{}", file, Bests::kSetAside, n);
  return name;
}

}  // namespace

bool won(const Outcome& run) { return run.screen == "GameComplete"; }

bool beats(const Outcome& run, const std::optional<Best>& best) {
  if (!won(run)) return false;
  if (!best) return true;
  // More time left decides only between equal scores; a run equal in both does not beat the best,
  // so the earlier file stays.
  return run.score != best->score ? run.score > best->score : run.timeLeft > best->timeLeft;
}

Bests::Bests(std::string dir) : dir_(std::move(dir)) { files::removeStaleParts(dir_, kExtension); }

std::string Bests::fileOf(int mission) const {
  return (fs::path(dir_) / fmt::format("mission{:02}{}", mission, kExtension)).string();
}

std::optional<Best> Bests::best(int mission) const {
  if (auto it = read_.find(mission); it != read_.end()) return it->second;
  std::optional<Best> found;
  std::string file = fileOf(mission);
  if (fs::exists(file)) {
    try {
      Replay r = load(file);
      found = Best{r.outcome.score, r.outcome.timeLeft, file};
    } catch (const ReplayError& e) {
      log().write(fmt::format("error: {}; the next won run of mission {} takes its place", e.what(), mission));
    }
  }
  // An empty result is kept as well, so a missing or unreadable file is not tried, or logged,
  // again at each question.
  return read_[mission] = found;
}

bool Bests::consider(const Replay& replay, const std::string& bytes) {
  if (replay.mission < 1) return false;
  std::optional<Best> before = best(replay.mission);
  if (!beats(replay.outcome, before)) return false;
  std::string file = fileOf(replay.mission);
  try {
    std::error_code e;
    fs::create_directories(dir_, e);
    // A best that does not read (damaged, or another version's) is set aside rather than written over; one that
    // reads is simply beaten, and the file set aside before stays as it was.
    if (!before && fs::exists(file)) {
      std::string aside = setAsideName(file);
      fs::rename(file, aside, e);
      if (e) throw ReplayError(file, fmt::format("cannot be set aside as {}: {}", aside, e.message()));
      files::syncFolderOf(file);
    }
    writeBytes(file, bytes);
  } catch (const ReplayError& e) {
    log().write(fmt::format("error: {}", e.what()));
    return false;
  }
  read_[replay.mission] = Best{replay.outcome.score, replay.outcome.timeLeft, file};
  return true;
}

}  // namespace bs::replay
