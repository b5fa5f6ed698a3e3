#include "app/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "app/audio/place_beds.h"
#include "app/audio/shooter_shots.h"
#include "app/audio/synth_tools.h"

namespace bs::audio {

namespace {

// A crack of noise over a low thump.
std::vector<float> shot() {
  std::vector<float> s = silence(0.22f);
  Noise noise;
  float low = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    low += (noise.next() - low) * 0.25f;  // softened noise
    s[i] = 0.55f * low * std::exp(-t * 28.0f) + 0.5f * std::sin(kTwoPi * 95.0f * t) * std::exp(-t * 22.0f);
  }
  return s;
}

// A gun's report: a crack of filtered noise over a thump, with a tail of rumble. Each gun is a row.
struct Report {
  float seconds;   // the whole sound
  float crack;     // how fast the crack dies (per second)
  float softness;  // 0..1: how much the noise is smoothed (a heavier gun, a duller crack)
  float thumpHz;   // the body of the shot
  float thumpDecay;
  float tail;      // the rumble's loudness
  float loudness;
};
std::vector<float> report(const Report& r) {
  std::vector<float> s = silence(r.seconds);
  Noise noise;
  float low = 0, rumble = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    float n = noise.next();
    low += (n - low) * (1.0f - r.softness);
    rumble += (n - rumble) * 0.02f;
    float body = std::sin(kTwoPi * r.thumpHz * t * (1.0f - 0.3f * t)) * std::exp(-t * r.thumpDecay);
    float v = low * std::exp(-t * r.crack) + 0.6f * body + r.tail * rumble * std::exp(-t * 7.0f) * 6.0f;
    s[i] = std::clamp(r.loudness * v * std::min(t / 0.0015f, 1.0f), -1.0f, 1.0f);
  }
  return s;
}
// Their loudest samples 3.5 dB or more under full scale, so a shot over the bed and the music leaves the mix unclipped.
constexpr Report kPistol{0.25f, 45.0f, 0.55f, 150.0f, 30.0f, 0.1f, 0.4f};
constexpr Report kRifle{0.4f, 30.0f, 0.45f, 110.0f, 20.0f, 0.25f, 0.44f};
constexpr Report kShotgun{0.6f, 16.0f, 0.8f, 70.0f, 11.0f, 0.5f, 0.52f};
constexpr Report kSniper{0.9f, 22.0f, 0.35f, 85.0f, 9.0f, 0.45f, 0.48f};
std::vector<float> pistol() { return report(kPistol); }
std::vector<float> rifle() { return report(kRifle); }
std::vector<float> shotgun() { return report(kShotgun); }
std::vector<float> sniper() { return report(kSniper); }

// The beam SMG's shot: a short electric snap rising in pitch over a soft crack.
std::vector<float> smg() {
  std::vector<float> s = silence(0.18f);
  Noise noise;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    phase += (600.0f + 2400.0f * t / 0.18f) / static_cast<float>(kSampleRate);
    float square = phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
    s[i] = (0.18f * square + 0.25f * noise.next()) * std::exp(-t * 26.0f) * std::min(t / 0.002f, 1.0f);
  }
  return s;
}

// A falling, buzzing sweep.
std::vector<float> beam() {
  std::vector<float> s = silence(0.65f);
  float phase = 0, smooth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    float freq = 400.0f + 900.0f * std::exp(-t * 5.0f);
    phase += freq / static_cast<float>(kSampleRate);
    float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
    smooth += (saw - smooth) * 0.3f;
    float envelope = std::min(t / 0.01f, 1.0f) * std::exp(-t * 3.5f) * (0.75f + 0.25f * std::sin(kTwoPi * 28.0f * t));
    s[i] = 0.32f * smooth * envelope;
  }
  return s;
}

std::vector<float> click() {
  std::vector<float> s = silence(0.045f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    s[i] = 0.4f * std::sin(kTwoPi * 1750.0f * t) * std::exp(-t * 110.0f);
  }
  return s;
}

// A short, bright tick: a shot of the player's that counted.
std::vector<float> hitTick() {
  std::vector<float> s = silence(0.06f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    s[i] = 0.35f * std::sin(kTwoPi * 2600.0f * t) * std::exp(-t * 80.0f);
  }
  return s;
}

// A kill: two rising notes, a fifth apart, so it is told from a hit without looking.
std::vector<float> killTick() {
  std::vector<float> s = silence(0.22f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    float f = t < 0.08f ? 1300.0f : 1950.0f;
    float since = t < 0.08f ? t : t - 0.08f;
    s[i] = 0.3f * std::sin(kTwoPi * f * t) * std::exp(-since * 22.0f) * std::min(since / 0.003f, 1.0f);
  }
  return s;
}

// The player struck: a dull, low thud with a short grunt of noise.
std::vector<float> pain() {
  std::vector<float> s = silence(0.25f);
  Noise noise;
  float low = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    low += (noise.next() - low) * 0.08f;
    s[i] = (0.5f * std::sin(kTwoPi * (70.0f + 40.0f * std::exp(-t * 20.0f)) * t) + 0.6f * low) * std::exp(-t * 14.0f);
  }
  return s;
}

// Eight seconds at 120 beats a minute: a plucked bass line over soft chords. Every note fades to nothing inside its
// own beat or bar, so the loop joins without a click.
std::vector<float> music() {
  std::vector<float> s = silence(8.0f);
  const float beat = 0.5f;
  const float bass[16] = {55.0f, 55.0f, 65.41f, 55.0f, 73.42f, 73.42f, 65.41f, 61.74f,
                          49.0f, 49.0f, 58.27f, 49.0f, 55.0f, 65.41f, 73.42f, 82.41f};
  const float chords[4][3] = {{220.0f, 261.63f, 329.63f}, {293.66f, 349.23f, 440.0f},
                              {196.0f, 246.94f, 293.66f}, {220.0f, 277.18f, 329.63f}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    int b = static_cast<int>(t / beat) % 16;
    float tb = t - static_cast<float>(static_cast<int>(t / beat)) * beat;
    float tri = 2.0f * std::fabs(2.0f * (bass[b] * tb - std::floor(bass[b] * tb + 0.5f))) - 1.0f;
    float pluck = std::exp(-tb * 6.0f) * std::min(tb / 0.004f, 1.0f) * std::min((beat - tb) / 0.01f, 1.0f);
    int bar = static_cast<int>(t / 2.0f) % 4;
    float tbar = t - static_cast<float>(static_cast<int>(t / 2.0f)) * 2.0f;
    float pad = 0;
    for (float f : chords[bar]) pad += std::sin(kTwoPi * f * tbar);
    float swell = std::sin(3.14159265f * tbar / 2.0f);  // 0 at both ends of the bar
    s[i] = 0.2f * tri * pluck + 0.035f * pad * swell * swell;
  }
  return s;
}

// The missions' loop: eight seconds at 120 beats a minute, a pulsing low drone under a tom on every beat and a
// hat between them, in a minor key. Every note ends inside its beat, so the loop joins without a click.
std::vector<float> missionMusic() {
  std::vector<float> s = silence(8.0f);
  const float beat = 0.5f;
  const float roots[4] = {41.2f, 41.2f, 49.0f, 36.71f};  // E, E, G, D
  Noise noise;
  float hiss = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    int beats = static_cast<int>(t / beat);
    float tb = t - static_cast<float>(beats) * beat;
    float root = roots[(beats / 4) % 4];
    float edge = std::min(tb / 0.004f, 1.0f) * std::min((beat - tb) / 0.01f, 1.0f);
    float saw = 2.0f * (root * t - std::floor(root * t + 0.5f));
    float drone = (0.6f * saw + 0.4f * std::sin(kTwoPi * 2.0f * root * t)) * (0.5f + 0.5f * std::exp(-tb * 5.0f));
    float tom = std::sin(kTwoPi * (90.0f - 40.0f * tb) * tb) * std::exp(-tb * 14.0f);
    float n = noise.next();
    hiss += (n - hiss) * 0.9f;
    float th = tb - 0.25f;
    float hat = th > 0 ? (n - hiss) * std::exp(-th * 60.0f) : 0.0f;
    s[i] = (0.12f * drone + 0.3f * tom + 0.12f * hat) * edge;
  }
  return s;
}

// A boot on hard ground: a short, dull thud, a gun's report without its crack.
constexpr Report kStep{0.12f, 40.0f, 0.88f, 70.0f, 40.0f, 0.0f, 1.2f};
std::vector<float> step() { return report(kStep); }

struct Entry {
  std::string_view name;
  std::function<std::vector<float>()> make;
};
// The sounds of one kind each, then the families made from their tables.
const std::vector<Entry>& entries() {
  static const std::vector<Entry> all = [] {
    std::vector<Entry> e{
        {"shot", shot},       {"beam", beam},       {"click", click},   {"music", music},
        {"hit", hitTick},     {"kill", killTick},   {"pain", pain},     {"pistol", pistol},
        {"rifle", rifle},     {"shotgun", shotgun}, {"sniper", sniper}, {"smg", smg},
        {"mission", missionMusic}, {"step", step},
    };
    for (const ShooterShot& row : kShooterShots) e.push_back({row.clip, [&row] { return shooterShot(row); }});
    for (std::string_view alias : {"enemy", "enemyfire"})  // the first class's shot under its older names
      e.push_back({alias, [] { return shooterShot(kShooterShots[0]); }});
    for (const PlaceBed& row : kPlaceBeds) e.push_back({row.clip, [&row] { return placeBed(row); }});
    return e;
  }();
  return all;
}

// Each entry's sound once made, empty until then.
std::vector<float>* madeSound(std::string_view clip) {
  const std::vector<Entry>& all = entries();
  static std::vector<std::vector<float>> made(all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == clip) return &made[i];
  return nullptr;
}

}  // namespace

const std::vector<float>* synthesisedSound(std::string_view clip) {
  std::vector<float>* made = madeSound(clip);
  if (made && made->empty()) *made = synthesise(clip);
  return made;
}

bool isMade(std::string_view clip) {
  const std::vector<float>* made = madeSound(clip);
  return made && !made->empty();
}

std::vector<float> synthesise(std::string_view clip) {
  for (const Entry& e : entries())
    if (e.name == clip) return e.make();
  return {};
}

const std::vector<std::string_view>& soundNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Entry& e : entries()) n.push_back(e.name);
    return n;
  }();
  return names;
}

}  // namespace bs::audio
