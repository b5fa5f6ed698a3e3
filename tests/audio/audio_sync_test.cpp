// What the player hears follows the scene's audio sources: played sounds start, stopped and vanished ones end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "app/desktop/audio_output.h"
#include "app/audio/audio_sync.h"
#include "app/audio/synth.h"
#include "platform/audio/audio_source.h"
#include "combat/player_health.h"
#include "platform/engine.h"
#include "platform/render/camera.h"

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
    sync.update(engine, mixer);
  }
  float loudness(int frames = 64) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    float sum = 0;
    for (float x : out) sum += std::fabs(x);
    return sum;
  }
  // How much of the next frames reaches each speaker.
  std::pair<float, float> speakers(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    float left = 0, right = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
      left += std::fabs(out[i]);
      right += std::fabs(out[i + 1]);
    }
    return {left, right};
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

// A soldier's shot on the listener's right sounds mostly from the right, and softer the farther off it is; the
// player's own gun, at the camera, sounds from both speakers alike.
TEST_F(AudioSyncTest, ASourceSoundsFromWhereItIsAroundTheCamera) {
  engine.scene()->create("Main Camera").add<Camera>();  // at the origin, looking along +z, +x on its right
  struct Case {
    Vec3 at;
    bool louderRight, louderLeft;
  };
  float nearLoudness = 0;
  for (Case c : {Case{{0.3f, 0, 0.5f}, false, false}, Case{{10, 0, 5}, true, false}, Case{{-10, 0, 5}, false, true},
                 Case{{40, 0, 20}, true, false}}) {
    SCOPED_TRACE(c.at.x);
    AudioSource& s = source("shot");
    s.transform().setPosition(c.at);
    s.play();
    frame();
    auto [left, right] = speakers(128);
    EXPECT_EQ(c.louderRight, right > left * 2) << left << " " << right;
    EXPECT_EQ(c.louderLeft, left > right * 2) << left << " " << right;
    if (c.at.x == 10) nearLoudness = left + right;
    if (c.at.x == 40) {
      EXPECT_LT(left + right, nearLoudness * 0.7f) << "a far shot is as loud as a near one";
    }
    s.stop();
    frame();
  }
}

// The player's body: a footfall for every stride walked, not for being placed at a start point.
TEST_F(AudioSyncTest, ThePlayersBodySoundsAFootfallEveryStride) {
  GameObject& body = engine.scene()->create("Player");
  PlayerHealth& health = body.add<PlayerHealth>();
  frame();
  ASSERT_EQ(PlayerHealth::PH.get(), &health);
  body.transform().setPosition({50, 0, 50});  // placed at the mission's start
  frame();
  EXPECT_EQ(mixer.voiceCount(), 0u);
  for (int i = 1; i <= 40; ++i) {  // 4 m walked in 10 cm steps: two strides
    body.transform().setPosition({50 + 0.1f * static_cast<float>(i), 0, 50});
    frame();
  }
  EXPECT_EQ(mixer.voiceCount(), static_cast<std::size_t>(4.0f / AudioSync::kStride));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(mixer.voiceCount(), static_cast<std::size_t>(4.0f / AudioSync::kStride)) << "standing still is silent";
  PlayerHealth::resetStatics();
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

// The options' two volumes: the menus' and the missions' music at the music volume, the wind and every shot at the
// sound volume, and a voice already playing changes with its bus in the next frame.
TEST_F(AudioSyncTest, MusicIsHeardAtTheMusicVolumeAndEverythingElseAtTheSoundVolume) {
  source("music", true).play();
  source("mission", true).play();
  source("bed_compound", true).play();
  source("shot", true).play();
  frame();
  auto heard = [&] {
    std::vector<float> out;
    for (const Mixer::Heard& h : mixer.heard()) out.push_back(h.loudness * (h.bus == Bus::Music ? -1.0f : 1.0f));
    return out;
  };
  ASSERT_EQ(heard(), (std::vector<float>{-1, -1, 1, 1})) << "music on its bus (shown negative), the rest on sound's";
  const std::pair<float, float> volumes[] = {{0.5f, 1}, {1, 0.3f}, {0, 0}, {0.7f, 0.2f}};
  for (auto [sound, music] : volumes) {
    engine.controls().soundVolume = sound;
    engine.controls().musicVolume = music;
    frame();
    EXPECT_EQ(heard(), (std::vector<float>{-music, -music, sound, sound})) << sound << " " << music;
  }
  engine.setMasterVolume(0);  // the pause screen's silence over both
  frame();
  EXPECT_EQ(loudness(), 0.0f);
}

// The music and a place's bed belong to no spot in the world: a player far from where their objects stand hears them
// at their own volume from both speakers, as a shot beside the player is heard, while a shot as far off is faint.
TEST_F(AudioSyncTest, TheMusicAndAPlacesBedAreHeardAlikeEverywhere) {
  engine.scene()->create("Main Camera").add<Camera>().transform().setPosition({300, 0, -200});
  for (const char* clip : {"music", "mission", "bed_trench", "rifle"}) {
    SCOPED_TRACE(clip);
    mixer.stopAll();
    AudioSource& s = source(clip, true);
    s.volume = 0.6f;
    s.play();
    frame();
    ASSERT_EQ(mixer.heard().size(), 1u);
    bool everywhere = std::string_view(clip) != "rifle";
    EXPECT_EQ(mixer.heard()[0].loudness == 0.6f, everywhere) << mixer.heard()[0].loudness;
    auto [left, right] = speakers(256);
    if (everywhere) {
      EXPECT_FLOAT_EQ(left, right) << "from both speakers alike";
    }
    s.gameObject().scene().destroy(s.gameObject());
    frame();
  }
}

// Making the sounds before the sound card is held up: what the active sources name, and nothing a hidden one does.
TEST_F(AudioSyncTest, PreparingMakesTheSoundsOfTheActiveSources) {
  ASSERT_FALSE(isMade("bed_warehouse") || isMade("bed_base")) << "no earlier test in this program plays them";
  source("bed_warehouse", true);
  source("bed_base", true).gameObject().setActive(false);
  AudioSync::prepare(engine.scene());
  EXPECT_TRUE(isMade("bed_warehouse"));
  EXPECT_FALSE(isMade("bed_base"));
  AudioSync::prepare(nullptr);  // no scene: nothing to make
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
