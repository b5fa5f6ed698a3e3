#include "app/replay/run_state.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "flow/progress_keys.h"
#include "platform/content/statics.h"
#include "platform/math/random.h"

namespace bs::replay {

namespace {

constexpr float kCellsPerMetre = 4;
constexpr char kHealth[] = "PlayerHealth.PH.Playerhealth";
constexpr char kScore[] = "kills.score";
constexpr char kKills[] = "kills.killcount";

int64_t staticValue(std::string_view name) {
  for (const auto& [n, getter] : registeredStatics())
    if (n == name) return getter();
  return 0;
}

// FNV-1a over the bytes of each value.
class Hash {
 public:
  template <class T>
  void add(const T& v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char c : b) h_ = (h_ ^ c) * 16777619u;
  }
  uint32_t value() const { return h_; }

 private:
  uint32_t h_ = 2166136261u;
};

}  // namespace

Start takeStart(Engine& engine, const Scene& scene, std::string ads) {
  Start s;
  s.scene = scene.name();
  s.buildIndex = scene.buildIndex();
  s.ads = std::move(ads);
  s.random = random().state();
  s.clock = engine.clock();
  s.physicsAccumulator = engine.physicsAccumulator();
  s.masterVolume = engine.masterVolume();
  Store& store = engine.store();
  for (const std::string& key : keys::all()) s.keys.emplace_back(key, store.readInt(key));
  for (const auto& [name, getter] : registeredStatics()) s.statics.emplace_back(name, getter());
  return s;
}

void putBack(Engine& engine, const Start& s, Store& store, const std::string& file) {
  for (const auto& [key, value] : s.keys) store.writeInt(key, value);
  for (const auto& [name, value] : s.statics) {
    if (const StaticSetter* set = staticSetter(name)) (*set)(value);
    else if (staticValue(name) != value)
      throw ReplayError(file, fmt::format("the run started with {} = {}, which a replay cannot set (it is {} here)",
                                          name, value, staticValue(name)));
  }
  random().setState(s.random);
  engine.clock() = s.clock;
  engine.setPhysicsAccumulator(s.physicsAccumulator);
  engine.setMasterVolume(s.masterVolume);
}

RunWatch::RunWatch(Engine& engine, const Scene& scene) : engine_(engine), scene_(&scene) {}

bool RunWatch::afterFrame() {
  if (engine_.scene() != scene_) return true;
  health_ = staticValue(kHealth);
  if (const timescript* t = countdown_.get()) timeLeft_ = t->timeLeft;
  return false;
}

uint16_t RunWatch::checksum() {
  Hash h;
  const Scene* scene = engine_.scene();
  h.add(scene ? scene->buildIndex() : -1);
  h.add(engine_.clock().time);
  h.add(engine_.clock().timeScale);
  Random::State r = random().state();
  h.add(r.s0);
  h.add(r.s1);
  for (const auto& [name, getter] : registeredStatics()) h.add(getter());
  if (!player_ && scene)
    scene->forEachObject([&](GameObject& o) {
      if (!player_ && o.compareTag("Player")) player_ = Ref<GameObject>(o);
    });
  // The player's quarter-metre cell, not the exact position: the phone build's maths may differ from the desktop's
  // in a position's last digits, which changes nothing the game counts until it does (and then the random numbers,
  // the score or the health tell). A run that walks elsewhere still shows here at once.
  if (GameObject* p = player_.get())
    for (float v : {p->transform().position().x, p->transform().position().y, p->transform().position().z})
      h.add(static_cast<int32_t>(std::floor(v * kCellsPerMetre)));
  // Found once a second like the player, so that the outcome can tell the time the mission had left.
  if (!countdown_ && scene)
    if (timescript* t = scene->firstComponent<timescript>(
            [](timescript& t) { return t.enabled() && t.gameObject().activeInHierarchy(); }))
      countdown_ = Ref<timescript>(t);
  return static_cast<uint16_t>(h.value() ^ (h.value() >> 16));
}

Outcome RunWatch::outcome(const Start& start) const {
  Outcome o;
  const Scene* scene = engine_.scene();
  o.screen = scene ? scene->name() : "";
  o.score = staticValue(kScore);
  o.kills = staticValue(kKills);
  bool inMission = engine_.scene() == scene_;
  o.health = inMission ? staticValue(kHealth) : health_;
  const timescript* t = countdown_.get();
  o.timeLeft = inMission && t ? t->timeLeft : timeLeft_;
  Store& store = engine_.store();
  for (const auto& [key, before] : start.keys)
    if (int32_t now = store.readInt(key); now != before) o.keysWritten.emplace_back(key, now);
  return o;
}

}  // namespace bs::replay
