// Replays through the real program, as a player attaching one to a bug report would make and play them:
//   build/ci/beamstrike --headless --autoplay --record DIR
//   build/ci/beamstrike --headless --replay DIR/mission07-....bsreplay
// The bot's run of the thirty missions is recorded once; each mission's replay then plays to the end the run had,
// and a replay that is damaged, foreign or goes otherwise is refused with a message and touches no store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <zlib.h>

#include "app/replay/replay.h"
#include "app/replay/replay_files.h"
#include "platform/content/document.h"

namespace bs::test {
namespace {

using content::Json;
namespace fs = std::filesystem;

const std::string kBinary = BS_BINARY_DIR "/beamstrike";

struct Exited {
  std::string out, err;
  int status = -1;
};

Exited program(const std::string& args, const std::string& dir) {
  Exited r;
  std::string command = kBinary + " " + args + " 2>" + dir + "/stderr.txt";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  for (int c; (c = std::fgetc(pipe)) != EOF;) r.out += static_cast<char>(c);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir + "/stderr.txt");
  std::stringstream err;
  err << in.rdbuf();
  r.err = err.str();
  return r;
}

// The bot's thirty missions, recorded once for the whole suite.
class Recorded : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "bs_replay_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    bot = program("--headless --store " + dir + "/bot.db --autoplay --record " + dir + "/runs", dir);
    // "mission 7: won, tries 1, score 600, 41.3 s, kills 12"
    std::regex line(R"(mission (\d+): won, tries 1, score (\d+),)");
    for (std::sregex_iterator m(bot.out.begin(), bot.out.end(), line), end; m != end; ++m)
      botScore[std::stoi((*m)[1])] = std::stoi((*m)[2]);
    for (const fs::directory_entry& e : fs::directory_iterator(dir + "/runs"))
      files[std::stoi(e.path().filename().string().substr(7, 2))] = e.path().string();
  }
  static void TearDownTestSuite() {
    std::error_code e;
    fs::remove_all(dir, e);
  }
  Json play(const std::string& file, Exited* out = nullptr) {
    Exited r = program("--headless --store " + dir + "/untouched.db --replay " + file, dir);
    if (out) *out = r;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    return Json::parse(r.out, nullptr, false);
  }

  static inline std::string dir;
  static inline Exited bot;
  static inline std::map<int, int> botScore;       // by mission, the runs won at the first try
  static inline std::map<int, std::string> files;  // by mission
};

class EachRecordedMission : public Recorded, public ::testing::WithParamInterface<int> {};

TEST_P(EachRecordedMission, ReplaysToTheEndTheRunHad) {
  int m = GetParam();
  ASSERT_EQ(bot.status, 0) << bot.out << bot.err;
  ASSERT_TRUE(files.count(m)) << "no replay of mission " << m << " in " << dir;
  replay::Replay recorded = replay::load(files[m]);
  Exited r;
  Json outcome = play(files[m], &r);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(outcome["mission"], m);
  EXPECT_EQ(outcome["screen"], "GameComplete");
  ASSERT_TRUE(botScore.count(m)) << bot.out;
  EXPECT_EQ(outcome["score"], botScore[m]) << "the score the bot saw at the end of its run";
  // The score the completion screen shows is the stored "totalscore": written by the run, or already there.
  int32_t total = 0;
  for (const auto& [name, value] : recorded.start.keys)
    if (name == "totalscore") total = outcome["keys"].value("totalscore", value);
  EXPECT_EQ(total, botScore[m]);
  if (m < 30) {
    EXPECT_EQ(outcome["keys"][fmt::format("lev{}", m + 1)], m + 1) << "the next mission unlocked";
  }
  // Every number is the one the run itself ended with.
  EXPECT_EQ(outcome["kills"], recorded.outcome.kills);
  EXPECT_EQ(outcome["health"], recorded.outcome.health);
  EXPECT_GT(recorded.outcome.health, 0);
  Json keys = Json::object();
  for (const auto& [name, value] : recorded.outcome.keysWritten) keys[name] = value;
  EXPECT_EQ(outcome["keys"], keys);
  EXPECT_EQ(outcome["frames"], recorded.frames.size());
  // A recorded run sits far inside the frames its file's size allows: its checksums alone take twice the bytes.
  EXPECT_LE(recorded.frames.size() * 8, replay::mostFrames(replay::readBytes(files[m]).size()));
  EXPECT_FALSE(fs::exists(dir + "/untouched.db")) << "a replay opens no store of the player's";
  // The first won run of a mission is its personal best, kept beside the store.
  EXPECT_EQ(replay::load(fmt::format("{}/bests/mission{:02}.bsreplay", dir, m)).outcome, recorded.outcome);
}

INSTANTIATE_TEST_SUITE_P(Thirty, EachRecordedMission, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& i) { return "Mission" + std::to_string(i.param); });

// How a replay file is spoilt, what the refusal says and the exit status it ends with.
struct Spoilt {
  const char* name;
  std::function<std::string(const std::string& bytes)> spoil;
  const char* says;
  int status;
};

std::string reencoded(const std::string& bytes, const std::function<void(replay::Replay&)>& change) {
  replay::Replay r = replay::decode(bytes, "test");
  change(r);
  return replay::encode(r);
}

// A replay file as the game lays one out, around `packed`, with a checksum that matches: what a file made to lie
// in its lengths looks like, so that only the reader's own checks stand in its way.
std::string laidOut(uint8_t packing, uint64_t unpackedSize, const std::string& packed) {
  auto varint = [](std::string& out, uint64_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<char>(v | 0x80));
    out.push_back(static_cast<char>(v));
  };
  std::string out = "BSREPLAY\x02";
  varint(out, std::string_view(BS_PROJECT_VERSION).size());
  out += BS_PROJECT_VERSION;
  out.push_back(static_cast<char>(packing));
  varint(out, unpackedSize);
  varint(out, packed.size());
  out += packed;
  uint32_t crc = replay::crc32(out);
  out.append(reinterpret_cast<const char*>(&crc), 4);
  return out;
}

// The start of a run up to the store's keys, as the game writes it unpacked, with its last text (the ads) saying it
// is one byte longer than what follows.
std::string aTextLongerThanTheRest() {
  std::string data = std::string("\x07\x08GamePlay") + '\0';
  std::string rest(60, '\0');
  data.push_back(static_cast<char>(rest.size() + 1));
  return laidOut(0, data.size() + rest.size(), data + rest);
}

std::string aGigabyteFromAFewBytes() {
  std::string zeros(2000, '\0');
  uLongf size = compressBound(zeros.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(),
            Z_BEST_COMPRESSION);
  packed.resize(size);
  return laidOut(1, (1ull << 30) - 1, packed);
}

// A run that says it has four million frames, none of which changes anything: it packs into a couple of hundred
// bytes, where a recorded run that long takes a checksum's two bytes every second.
std::string millionsOfFramesFromAFewBytes(const std::string& bytes) {
  replay::Replay r = replay::decode(bytes, "test");
  return replay::encode(r, replay::FrameWriter().finish(), 4'000'000);
}

const Spoilt kSpoilt[] = {
    {"OneByteFlipped", [](std::string b) { b[b.size() / 2] ^= 0x20; return b; }, "does not match (the file is damaged",
     2},
    {"CutInHalf", [](const std::string& b) { return b.substr(0, b.size() / 2); }, "damaged or truncated", 2},
    {"Empty", [](const std::string&) { return std::string(); }, "not a beamstrike replay", 2},
    {"NotAReplay", [](const std::string&) { return std::string("step 10\nscene\n"); }, "not a beamstrike replay", 2},
    {"AnotherVersion",
     [](const std::string& b) { return reencoded(b, [](replay::Replay& r) { r.version = "0.0.9"; }); },
     "recorded by beamstrike 0.0.9, and this is beamstrike " BS_PROJECT_VERSION, 2},
    // A replay of the format before whole units: its frames cannot play back the same on a game that rounds them.
    {"TheFormatBeforeWholeUnits", [](std::string b) { b[8] = 1; return b; }, "replay format 1", 2},
    {"AnotherLookOnOneFrame",
     [](const std::string& b) {
       return reencoded(b, [](replay::Replay& r) { r.frames[r.frames.size() / 3].look.x += 25 * seam::kLookPerDegree; });
     },
     "the game went otherwise than when it was recorded", 3},
    {"APressOfSomethingElse",
     [](const std::string& b) {
       return reencoded(b, [](replay::Replay& r) {
         for (replay::Frame& f : r.frames)
           if (!f.actions.empty()) {
             f.actions.front().component += 7;
             return;
           }
       });
     },
     "finds nothing at object", 3},
    // Made to lie, with a checksum that matches: each is refused on what it says, before it costs more than its
    // own few bytes.
    {"TruncatedInItsVersion", [](const std::string& b) { return b.substr(0, 15); },
     "header byte 10: the data ends early (the file is truncated): a text of 5 bytes where 1 byte is left", 2},
    {"ATextLongerThanTheRest", [](const std::string&) { return aTextLongerThanTheRest(); },
     "data byte 12: the data ends early (the file is truncated): a text of 61 bytes where 60 bytes are left", 2},
    {"AGigabyteFromAFewBytes", [](const std::string&) { return aGigabyteFromAFewBytes(); },
     "bytes where it says they unpack to 1073741823, more than zlib makes of them", 2},
    {"MillionsOfFramesFromAFewBytes", millionsOfFramesFromAFewBytes,
     "4000000 frames, more than a file of", 2},
    {"AnotherEndWritten",
     [](const std::string& b) { return reencoded(b, [](replay::Replay& r) { r.outcome.score += 50; }); },
     "it played to another end: score", 3},
};

class Refused : public Recorded, public ::testing::WithParamInterface<Spoilt> {};

TEST_P(Refused, WithAMessageNamingTheFileAndNothingStored) {
  const Spoilt& c = GetParam();
  ASSERT_TRUE(files.count(7));
  std::string file = dir + "/" + c.name + ".bsreplay";
  replay::writeBytes(file, c.spoil(replay::readBytes(files[7])));
  // A store the player already has stays as it was, byte for byte.
  std::string store = dir + "/player.db";
  std::ofstream(store, std::ios::binary) << "the player's own store";
  Exited r = program("--headless --store " + store + " --replay " + file, dir);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  EXPECT_NE(r.err.find("replay " + file + ": "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  Json line = Json::parse(r.out, nullptr, false);
  EXPECT_EQ(line["replay"], file);
  EXPECT_NE(line["error"].get<std::string>().find(c.says), std::string::npos) << r.out;
  EXPECT_FALSE(line.contains("score")) << "no outcome is shown for a replay that is refused";
  std::ifstream in(store, std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "the player's own store");
}

INSTANTIATE_TEST_SUITE_P(Spoilt, Refused, ::testing::ValuesIn(kSpoilt),
                         [](const ::testing::TestParamInfo<Spoilt>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bs::test
