/*
 * Moves replays between files and memory and plays one from the command line. Reading and writing
 * turn failures into a ReplayError; playFile answers one from load with status 2, while
 * ReplayFolder logs a failed write and lets the game go on. playFile loads the replay, builds an
 * engine on a store in memory, runs frames until the Player has finished and hands the result to
 * report, which prints one JSON line and gives the exit status.
 */
#include "app/replay/replay_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/files/durable_file.h"
#include "app/replay/player.h"
#include "app/type_list.h"
#include "platform/ads/local_ads.h"
#include "platform/content/content.h"
#include "platform/log/log.h"
#include "platform/store/memory_store.h"

namespace bs::replay {

namespace fs = std::filesystem;

std::string readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReplayError(file, "cannot be opened");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw ReplayError(file, "cannot be read");
  return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // replaceWhole answers with the reason it failed, and an empty string means the file is in
  // place.
  std::string failed = files::replaceWhole(path, bytes);
  if (!failed.empty()) throw ReplayError(path, "cannot be written: " + failed);
}

Replay load(const std::string& file) {
  std::string inflated = file + kUnpackedBeside;
  // Ignores the packed bytes it is handed, since the inflated data comes from the neighbouring
  // file; without that file it returns nullopt, which tells decode that unpacking was not
  // possible.
  auto beside = [&](std::string_view) -> std::optional<std::string> {
    if (!fs::exists(inflated)) return std::nullopt;
    return readBytes(inflated);
  };
  return decode(readBytes(file), file, beside);
}

ReplayFolder::ReplayFolder(std::string dir, std::size_t keep) : dir_(std::move(dir)), keep_(keep) {
  files::removeStaleParts(dir_, kExtension);
}

std::string runFileName(const Replay& replay, int count) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
  // Two digits for the mission keep the part before the time ten characters long ("mission07-"),
  // the length trim cuts off before it compares names.
  return fmt::format("mission{:02}-{}-{}{}", replay.mission, when, count, kExtension);
}

// The count goes up before the write, so a failed write uses up its number too. Old files are
// trimmed after the new one is written, so a failure removes none.
std::string ReplayFolder::write(const Replay& replay, const std::string& bytes) {
  std::string path = (fs::path(dir_) / runFileName(replay, ++count_)).string();
  try {
    std::error_code e;
    fs::create_directories(dir_, e);
    if (e) throw ReplayError(dir_, "cannot be made: " + e.message());
    writeBytes(path, bytes);
  } catch (const ReplayError& e) {
    log().write(fmt::format("error: {}", e.what()));
    return "";
  }
  trim();
  return path;
}

void ReplayFolder::trim() const {
  // A keep of 0 means no limit.
  if (keep_ == 0) return;
  std::vector<fs::path> files;
  std::error_code e;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_, e))
    if (entry.path().extension() == kExtension) files.push_back(entry.path());
  if (files.size() <= keep_) return;
  // The names begin with the mission; the time and count after it tell which run is the older.
  auto played = [](const fs::path& p) { return p.filename().string().substr(std::string("mission00-").size()); };
  // Oldest first: a mission 7 run of 20250314 comes before a mission 2 run of 20250315, though its
  // whole name sorts after it.
  std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) { return played(a) < played(b); });
  // With 5 files and keep_ at 3, i takes 0 and 1, so the two oldest go. Adding to i avoids
  // subtracting unsigned sizes.
  for (std::size_t i = 0; i + keep_ < files.size(); ++i) fs::remove(files[i], e);
}

namespace {

void printLine(const content::Json& line) {
  // An indent of -1 keeps the JSON on one line, and bytes that are not UTF-8, as a file name may
  // hold, are replaced where dump would otherwise throw.
  std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
}

}  // namespace

int refuse(const std::string& file, const std::string& message, int status) {
  std::fprintf(stderr, "beamstrike: %s\n", message.c_str());
  printLine({{"replay", file}, {"error", message}});
  return status;
}

int report(const std::string& file, const std::string& failure, const content::Json& outcome) {
  // A failed run prints its error in place of the outcome, even though the caller has built one.
  if (!failure.empty()) return refuse(file, failure, 3);
  content::Json line{{"replay", file}};
  line.update(outcome);
  printLine(line);
  return 0;
}

content::Json outcomeJson(const Replay& replay, const Outcome& o) {
  return outcomeJson(replay.mission, replay.frames.size(), replay.seconds(), o);
}

content::Json outcomeJson(int mission, std::size_t frames, double seconds, const Outcome& o) {
  // Made an object from the start, so a run that changed no key prints {} and not null.
  content::Json keys = content::Json::object();
  for (const auto& [name, value] : o.keysWritten) keys[name] = value;
  return content::Json{{"mission", mission},
                       {"screen", o.screen},
                       {"score", o.score},
                       {"kills", o.kills},
                       {"health", o.health},
                       {"timeLeft", std::round(static_cast<double>(o.timeLeft) * 100) / 100},
                       {"keys", std::move(keys)},
                       {"frames", frames},
                       {"seconds", std::round(seconds * 100) / 100}};
}

int playFile(const std::string& file, const std::string& contentDir) {
  Replay replay;
  try {
    replay = load(file);
  } catch (const ReplayError& e) {
    return refuse(file, e.what(), 2);
  }
  // Read from the replay before it is moved into the player below.
  setAds(makeAds(replay.start.ads));
  Engine engine;
  registerAllTypes(engine.types());
  MemoryStore store;  // the run's own keys: nothing of the player's is read or written
  engine.setStore(&store);
  content::Content content(engine, contentDir);
  content.install();
  Player player(engine, std::move(replay), file);
  // When begin returns false no frame runs, and report goes by the player's failure. The replay
  // now belongs to the player, so the outcome is built from player.replay().
  if (player.begin(store))
    while (!player.finished()) engine.frame(0);
  return report(file, player.failure(), outcomeJson(player.replay(), player.outcome()));
}

}  // namespace bs::replay
