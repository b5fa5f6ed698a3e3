// The mixer and the synthesised sounds: what comes out of the speakers for what was played.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/audio/mixer.h"
#include "app/audio/synth.h"

namespace bs::audio {
namespace {

// Output is interleaved stereo: frame i has its left sample at out[2 * i] and its right at out[2 *
// i + 1]. Each call moves the mixer on, so a second call hears what follows the first.
std::vector<float> mixFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  m.mix(out.data(), frames);
  return out;
}

TEST(Mixer, APlayedSoundComesOutOnBothChannelsAtItsVolume) {
  std::vector<float> sound{0.5f, -0.25f, 0.1f};
  Mixer m;
  m.play(&sound, 0.5f, false);
  // One frame more than the sound has, so this single mix runs past its end: frame 3, at out[6],
  // is silent and the voice is already gone when counted.
  std::vector<float> out = mixFrames(m, 4);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  EXPECT_FLOAT_EQ(out[2], -0.125f);
  EXPECT_FLOAT_EQ(out[4], 0.05f);
  EXPECT_FLOAT_EQ(out[6], 0.0f) << "silence after the end";
  EXPECT_EQ(m.voiceCount(), 0u) << "a finished sound lets its voice go";
}

TEST(Mixer, TheMasterVolumeScalesEverySound) {
  std::vector<float> sound(8, 0.4f);
  for (float master : {1.0f, 0.0f, 0.5f}) {
    Mixer m;
    m.setMasterVolume(master);
    m.play(&sound, 1.0f, false);
    m.play(&sound, 0.5f, false);
    // Voices add up before the master scales them: 0.4 * 1 + 0.4 * 0.5 = 0.6.
    EXPECT_FLOAT_EQ(mixFrames(m, 2)[0], 0.6f * master) << master;
  }
}

TEST(Mixer, EachBusHasItsOwnVolumeUnderTheMaster) {
  std::vector<float> sound(8, 0.4f);
  Mixer m;
  // Both voices loop over constant samples, so every later mix gives the same level whatever frame
  // it has reached, and only the volume changes show.
  m.play(&sound, 1.0f, true, 0, Bus::Sound);
  m.play(&sound, 0.5f, true, 0, Bus::Music);
  m.setBusVolume(Bus::Sound, 0.5f);
  EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.4f * 0.5f + 0.2f);
  m.setBusVolume(Bus::Music, 0);
  EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.4f * 0.5f);
  m.setMasterVolume(0.5f);
  // The music voice kept running while its bus was at 0, so raising the bus brings it back without
  // another play().
  m.setBusVolume(Bus::Music, 1);
  EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], (0.4f * 0.5f + 0.2f) * 0.5f);
}

TEST(Mixer, ALoopStartsOverAndPlaysUntilStopped) {
  std::vector<float> sound{0.1f, 0.2f, 0.3f};
  Mixer m;
  Mixer::VoiceId v = m.play(&sound, 1.0f, true);
  // Seven frames of a three-sample loop: frames 3 and 6 both land on sample 0 again, which checks
  // two turns.
  std::vector<float> out = mixFrames(m, 7);
  EXPECT_FLOAT_EQ(out[6], 0.1f);   // frame 3
  EXPECT_FLOAT_EQ(out[12], 0.1f);  // frame 6
  EXPECT_TRUE(m.playing(v));
  m.stop(v);
  EXPECT_FALSE(m.playing(v));
  EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.0f);
}

TEST(Mixer, LoudSoundsTogetherAreClippedNotWrapped) {
  std::vector<float> loud(4, 0.9f);
  Mixer m;
  m.play(&loud, 1.0f, false);
  m.play(&loud, 1.0f, false);
  std::vector<float> out = mixFrames(m, 1);
  // The sum is 0.9 + 0.9 = 1.8, held at full scale.
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(Mixer, APanPlacesAVoiceBetweenTheSpeakersAtTheSameLoudness) {
  struct Case {
    float pan, left, right;
  };
  const std::vector<float> one(8, 1.0f);
  // The expected gains keep left² + right² at 2 for every pan. At 0.5 that is 0.541196² +
  // 1.306563², about 0.293 + 1.707.
  for (Case c : {Case{-1, 1.41421f, 0}, Case{0, 1, 1}, Case{1, 0, 1.41421f}, Case{0.5f, 0.541196f, 1.306563f}}) {
    SCOPED_TRACE(c.pan);
    Mixer m;
    m.play(&one, 1, false, c.pan);
    std::vector<float> out = mixFrames(m, 1);
    // The mixer clips at 1, so the expected gain is capped likewise; the quieter side is the one
    // that shows the exact pan.
    EXPECT_NEAR(out[0], std::min(c.left, 1.0f), 1e-4f);
    EXPECT_NEAR(out[1], std::min(c.right, 1.0f), 1e-4f);
  }
}

TEST(Mixer, NothingToPlayMakesNoVoice) {
  std::vector<float> empty;
  Mixer m;
  // Voice id 0 stands for no voice.
  EXPECT_EQ(m.play(nullptr, 1, false), 0u);
  EXPECT_EQ(m.play(&empty, 1, true), 0u);
  EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Synth, EveryNamedSoundIsAudibleAndWithinRange) {
  for (std::string_view name : soundNames()) {
    SCOPED_TRACE(std::string(name));
    const std::vector<float>* s = synthesisedSound(name);
    ASSERT_NE(s, nullptr);
    // At least ten milliseconds of samples.
    ASSERT_GT(s->size(), static_cast<std::size_t>(kSampleRate / 100));
    float peak = 0;
    for (float x : *s) {
      ASSERT_TRUE(std::isfinite(x));
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
  }
}

TEST(Synth, TheMusicLoopsJoinWithoutAClick) {
  for (const char* loop : {"music", "mission"}) {
    // With both ends within 0.01 of zero, the step from the last sample back to the first is at
    // most 0.02.
    const std::vector<float>& music = *synthesisedSound(loop);
    EXPECT_NEAR(music.front(), 0.0f, 0.01f) << loop;
    EXPECT_NEAR(music.back(), 0.0f, 0.01f) << loop;
  }
}

TEST(Synth, AnUnknownClipHasNoSound) {
  EXPECT_EQ(synthesisedSound("trumpet"), nullptr);
  EXPECT_EQ(synthesisedSound(""), nullptr);
  EXPECT_EQ(synthesisedSound("enemy"), synthesisedSound("enemy")) << "made once";
}

}  // namespace
}  // namespace bs::audio

// The five guns of the garage each sound a shot of their own, and every clip the templates name is a sound.
TEST(Synth, EachWeaponHasItsOwnShot) {
  // Holds addresses, not samples: two guns naming the same clip get the same vector, and the
  // second insert fails.
  std::set<const std::vector<float>*> shots;
  for (const char* weapon : {"weapon_pistol", "weapon_rifle", "weapon_shotgun", "weapon_sniper", "weapon_beam_smg"}) {
    SCOPED_TRACE(weapon);
    std::ifstream file(std::string(BS_CONTENT_DIR) + "/templates/" + weapon + ".json");
    nlohmann::json muzzle = nlohmann::json::parse(file)["children"][1];
    // The muzzle is taken by its position among the children, so a template with reordered
    // children stops here instead of having another object's clip read.
    ASSERT_EQ(muzzle["name"], "Muzzle");
    std::string clip;
    for (const auto& c : muzzle["components"])
      if (c["type"] == "AudioSource") clip = c["fields"]["clip"];
    const std::vector<float>* sound = bs::audio::synthesisedSound(clip);
    ASSERT_NE(sound, nullptr) << clip;
    EXPECT_TRUE(shots.insert(sound).second) << clip << " is another gun's sound";
  }
}
