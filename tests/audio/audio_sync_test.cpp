// What the player hears follows the scene's audio sources: played sounds start, stopped and vanished ones end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "app/audio/audio_output.h"
#include "app/audio/audio_sync.h"
#include "app/audio/synth.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace bs::audio {
namespace {

class AudioSyncTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.newScene("Sound"); }
  AudioSource& source(const std::string& clip, bool loop = false) {
    GameObject& o = engine.scene()->create(clip);
    auto& s = o.add<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  void frame() {
    engine.frame(1.0f / 60.0f);
    sync.update(engine.scene(), engine.masterVolume(), mixer);
  }
  float loudness(int frames = 64) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    float sum = 0;
    for (float x : out) sum += std::fabs(x);
    return sum;
  }
  Engine engine;
  Mixer mixer;
  AudioSync sync;
};

TEST_F(AudioSyncTest, APlayedSourceSoundsAndPlayingAgainStartsItOver) {
  AudioSource& shot = source("shot");
  frame();
  EXPECT_EQ(mixer.voiceCount(), 0u) << "nothing played yet";
  shot.play();
  frame();
  EXPECT_EQ(mixer.voiceCount(), 1u);
  EXPECT_GT(loudness(), 0.0f);
  shot.play();
  frame();
  EXPECT_EQ(mixer.voiceCount(), 1u) << "the same source restarts rather than doubling";
}

TEST_F(AudioSyncTest, StoppingHidingOrDestroyingASourceSilencesIt) {
  struct Case {
    const char* what;
    void (*silence)(Engine&, AudioSource&);
  };
  const Case cases[] = {
      {"stop", [](Engine&, AudioSource& s) { s.stop(); }},
      {"deactivate", [](Engine&, AudioSource& s) { s.gameObject().setActive(false); }},
      {"destroy", [](Engine&, AudioSource& s) { s.gameObject().scene().destroy(s.gameObject()); }},
      {"new scene", [](Engine& e, AudioSource&) { e.newScene("Next"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    mixer.stopAll();
    AudioSource& music = source("music", true);
    music.play();
    frame();
    ASSERT_EQ(mixer.voiceCount(), 1u);
    c.silence(engine, music);
    frame();
    EXPECT_EQ(mixer.voiceCount(), 0u);
  }
}

TEST_F(AudioSyncTest, TheMasterVolumeMutesEverything) {
  source("music", true).play();
  frame();
  EXPECT_GT(loudness(), 0.0f);
  engine.setMasterVolume(0);
  frame();
  EXPECT_EQ(loudness(), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 1u) << "muted, not stopped: it is heard again at volume 1";
}

TEST_F(AudioSyncTest, ASourceThatPlaysOnAwakeIsHeardFromItsFirstFrame) {
  GameObject& o = engine.scene()->create("Music");
  auto& s = o.add<AudioSource>();
  s.clip = "music";
  s.loop = true;
  s.playOnAwake = true;
  s.awake();
  frame();
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST_F(AudioSyncTest, AClipWithoutASoundPlaysNothing) {
  source("trumpet").play();
  frame();
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioOutput, TheDummyDriverPullsMixedFrames) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOutput out;
  std::string error;
  ASSERT_TRUE(out.open(&error)) << error;
  EXPECT_STREQ(out.driverName(), "dummy");
  out.withMixer([](Mixer& m) { m.play(synthesisedSound("click"), 1, false); });
  uint64_t mixed = 0;
  for (int i = 0; i < 100 && mixed == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    out.withMixer([&](Mixer& m) { mixed = m.framesMixed(); });
  }
  EXPECT_GT(mixed, 0u);
}

}  // namespace
}  // namespace bs::audio
