// The mix, measured as a sound engineer would: a mission is as loud as the menu before it, each place has a bed of
// its own that no loud repeat spoils, every shooter class is told by ear from the others and from the player's guns,
// and nothing clips.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/audio/audio_sync.h"
#include "app/audio/place_beds.h"
#include "app/audio/sound_measure.h"
#include "app/audio/synth.h"
#include "levels/levels_fixture.h"

namespace bs::audio {
namespace {

// The shipped game as the speakers take it: the scene's sources synced into a mixer every frame.
class HeardGame : public test::ShippedGame {
 public:
  void play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      engine.frame(kDt);
      sync.update(engine, mixer);
    }
  }
  // What the left speaker gets over the next `seconds`, the scene standing as it is.
  std::vector<float> listen(float seconds) {
    std::vector<float> stereo(sampleCount(seconds) * 2), left;
    mixer.mix(stereo.data(), static_cast<int>(stereo.size() / 2));
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }
  static std::size_t sampleCount(float seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }
  Mixer mixer;
  AudioSync sync;
};

float menuMusicDb() {
  HeardGame game;
  if (!game.engine.loadNow("MainMenu")) throw std::runtime_error("no main menu");
  game.play(1);
  return levelOf(game.listen(8)).rmsDb;
}

// The first mission of each place as the level-selection screen starts it (mission 1 opens with its intro, so the
// compound is heard in mission 2).
TEST(Mix, EachPlaceIsHeardAsLoudAsTheMenusMusicWhereverThePlayerStands) {
  const float menu = menuMusicDb();
  const std::vector<test::MissionSlot> all = test::allMissions();
  for (int mission : {2, 7, 13, 19, 25}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    HeardGame game;
    game.startMission(all[static_cast<std::size_t>(mission - 1)]);
    game.play(2);
    float heard = levelOf(game.listen(8)).rmsDb;
    EXPECT_NEAR(heard, menu, 3.0f) << "the menu's music at " << menu << " dBFS";
  }
}

TEST(Mix, EachPlaceHasALongSteadyBedOfItsOwn) {
  const float menu = levelOf(*synthesisedSound("music")).rmsDb;
  for (const PlaceBed& row : kPlaceBeds) {
    SCOPED_TRACE(std::string(row.clip));
    const std::vector<float>* bed = synthesisedSound(row.clip);
    ASSERT_NE(bed, nullptr);
    EXPECT_GE(bed->size(), HeardGame::sampleCount(20)) << "a short loop is heard going round";
    Level level = levelOf(*bed);
    EXPECT_NEAR(level.rmsDb, menu, 3.0f);
    // No second of it stands out (a loud repeat) or drops away (a hole heard at every turn of the loop).
    WindowedLevel seconds = windowedLevel(*bed, 1, 1.0f);
    EXPECT_LE(seconds.loudestDb, level.rmsDb + 6.0f);
    EXPECT_GE(seconds.quietestDb, level.rmsDb - 10.0f);
    // The join: the loop's last sample runs on to its first no more sharply than any two neighbours within it.
    float steepest = 0;
    for (std::size_t i = 1; i < bed->size(); ++i) steepest = std::max(steepest, std::fabs((*bed)[i] - (*bed)[i - 1]));
    EXPECT_LE(std::fabs(bed->front() - bed->back()), steepest);
  }
  for (const PlaceBed& a : kPlaceBeds)
    for (const PlaceBed& b : kPlaceBeds)
      if (a.clip < b.clip) {
        auto pa = octaveProfile(*synthesisedSound(a.clip)), pb = octaveProfile(*synthesisedSound(b.clip));
        float apart = 0;
        for (int i = 0; i < kOctaves; ++i) apart += std::fabs(pa[static_cast<std::size_t>(i)] - pb[static_cast<std::size_t>(i)]) / kOctaves;
        EXPECT_GE(apart, 1.5f) << a.clip << " and " << b.clip << " have one spectrum";
      }
}

// The clip the first AudioSource named `holder` in a template plays.
std::string clipIn(const std::string& templateName, const std::string& holder) {
  std::ifstream file(std::string(BS_CONTENT_DIR) + "/templates/" + templateName + ".json");
  std::string clip;
  auto walk = [&](auto& self, const nlohmann::json& o) -> void {
    if (o.value("name", "") == holder)
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c["type"] == "AudioSource" && clip.empty()) clip = c["fields"]["clip"];
    for (const auto& child : o.value("children", nlohmann::json::array())) self(self, child);
  };
  walk(walk, nlohmann::json::parse(file));
  return clip;
}

// Two shots are told apart by ear when their energy sits in different octaves or one rings on well past the other.
struct Apart {
  float spectrumDb;  // the octaves' mean difference
  float ringRatio;   // the longer's ring (down 20 dB) over the shorter's
};
Apart apart(const std::vector<float>& a, const std::vector<float>& b) {
  auto pa = octaveProfile(a), pb = octaveProfile(b);
  float spectrum = 0;
  for (int i = 0; i < kOctaves; ++i) spectrum += std::fabs(pa[static_cast<std::size_t>(i)] - pb[static_cast<std::size_t>(i)]) / kOctaves;
  float ra = ringSeconds(a, 20), rb = ringSeconds(b, 20);
  return {spectrum, std::max(ra, rb) / std::max(std::min(ra, rb), 1e-3f)};
}

// Each soldier's shot against every other shot (the player's guns among themselves are their own garage's matter).
TEST(Mix, EveryShooterClassSoundsAShotOfItsOwnAndNoneIsAPlayersGun) {
  std::vector<std::pair<std::string, std::string>> shots;  // who fires, the clip
  for (const char* soldier : {"soldier", "soldier3", "soldier4", "soldier5", "soldier6", "soldier7", "soldier8"})
    shots.emplace_back(soldier, clipIn(soldier, "Gun"));
  for (const char* weapon : {"weapon_pistol", "weapon_rifle", "weapon_shotgun", "weapon_sniper", "weapon_beam_smg"})
    shots.emplace_back(weapon, clipIn(weapon, "Muzzle"));
  for (const auto& [who, clip] : shots) ASSERT_NE(synthesisedSound(clip), nullptr) << who << " fires " << clip;
  for (std::size_t i = 0; i < 7; ++i)
    for (std::size_t j = i + 1; j < shots.size(); ++j) {
      Apart d = apart(*synthesisedSound(shots[i].second), *synthesisedSound(shots[j].second));
      EXPECT_TRUE(d.spectrumDb >= 3.0f || d.ringRatio >= 1.5f)
          << shots[i].first << " (" << shots[i].second << ") and " << shots[j].first << " (" << shots[j].second
          << ") sound alike: octaves " << d.spectrumDb << " dB apart, rings " << d.ringRatio << " times";
    }
}

// Every sound leaves headroom, and so does a loud moment of a fight: the bed and the missions' music under the
// loudest gun and the heaviest soldiers' answer from close by, anywhere in the loop.
TEST(Mix, NothingClips) {
  for (std::string_view name : soundNames()) EXPECT_LT(levelOf(*synthesisedSound(name)).peakDb, -0.5f) << name;
  for (const PlaceBed& row : kPlaceBeds) {
    SCOPED_TRACE(std::string(row.clip));
    Mixer m;
    m.play(synthesisedSound(row.clip), 1, true);
    m.play(synthesisedSound("mission"), 0.5f, true, 0, Bus::Music);
    std::vector<float> out(static_cast<std::size_t>(kSampleRate) * 2);
    for (float at : {0.0f, 7.3f, 15.1f}) {
      std::vector<float> skip(HeardGame::sampleCount(at) * 2);
      Mixer lead = m;  // the same bed and music, this far into them
      lead.mix(skip.data(), static_cast<int>(skip.size() / 2));
      lead.play(synthesisedSound("sniper"), 1, false);
      lead.mix(out.data(), kSampleRate / 25);  // two soldiers a few metres off answer 40 and 90 ms later
      lead.play(synthesisedSound("enemyshot4"), 0.8f, false);
      lead.mix(out.data() + kSampleRate / 25 * 2, kSampleRate / 20);
      lead.play(synthesisedSound("enemyshot8"), 0.8f, false);
      lead.mix(out.data() + (kSampleRate / 25 + kSampleRate / 20) * 2, kSampleRate / 2);
      float peak = 0;
      for (float x : out) peak = std::max(peak, std::fabs(x));
      EXPECT_LT(peak, 1.0f) << "at " << at << " s";
    }
  }
}

}  // namespace
}  // namespace bs::audio
