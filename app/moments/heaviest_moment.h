#pragma once
// A made-up heaviest moment of a mission, for the benchmarks that time it and the phone build's "?heaviest" page:
// the shipped gameplay scene with the beam SMG's ultra beam running (one projectile a frame, about 300 alive, and
// the continuous beam's ray casts every frame) while eight woken EnemyMultiShooter8 soldiers fire their
// projectiles, beam shots and rings every 2 seconds, all at once. Built warm: the stream has filled its 5 seconds
// when the constructor returns.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/moments/held_moment.h"
#include "app/type_list.h"
#include "combat/enemy_shooter.h"
#include "combat/multi_shooter.h"
#include "effects/animators.h"
#include "flow/progress_keys.h"
#include "missions/timescript.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/physics/scene/first_person.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

namespace bs::bench {

inline constexpr float kDt = 1.0f / 60;
inline constexpr int kSoldiers = 8;
inline constexpr float kSoldierDistance = 18;
// Measured from 6 s after the press, when the stream has filled its 5 seconds, until just before the beam ends.
inline constexpr int kWarmFrames = 6 * 60;
inline constexpr int kMeasuredFrames = 400;
inline constexpr const char* kMuzzle = "/Player/Head/Weapons/Weapon4/Muzzle";  // the beam SMG's, its MultiShooter

// Where the soldier i of eight stands: an arc ahead of the player, clear of the line of fire, so none of them dies.
inline Vec3 arcOffset(int i, Vec3 aim) {
  float side = i % 2 == 0 ? 1.0f : -1.0f;
  float degrees = side * (25.0f + 8.0f * static_cast<float>(i / 2));
  return Quat::axisAngle(Vec3::up(), degrees) * (aim * kSoldierDistance);
}

class HeaviestMoment {
 public:
  HeaviestMoment() {
    registerAllTypes(engine_.types());
    engine_.setStore(&store_);
    content_ = std::make_unique<content::Content>(engine_, BS_CONTENT_DIR);
    content_->install();
    store_.writeInt(keys::kGunNumber, 4);
    store_.writeInt(keys::kBtn, 4);
    store_.writeInt(keys::kLevelNumber, 1);  // a mission that hands over the controls at once
    if (!engine_.loadNow("GamePlay")) throw std::runtime_error("GamePlay does not load");
    frames(30);

    Scene& scene = *engine_.scene();
    GameObject& muzzle = *scene.find(kMuzzle);
    GameObject& player = *scene.find("/Player");
    // High above the mission's map, whose colliders stay in the world, so that the stream flies free whatever the
    // map holds; the body holds still up there instead of falling.
    player.get<FirstPersonBody>()->setEnabled(false);
    player.transform().setPosition(player.transform().position() + Vec3{0, 60, 0});
    // Looking along +z, as the moment was first measured, whichever way the mission starts facing: the stream's
    // ray casts cross the map's colliders below by the way it flies.
    player.transform().setRotation(Quat::euler(0, 0, 0));
    frames(1);
    Vec3 aim = muzzle.transform().forward();
    aim = normalized(Vec3{aim.x, 0, aim.z});
    std::string why;
    GameObject* soldier = content_->templates().forReference("soldier8", why);
    if (!soldier) throw std::runtime_error(why);
    GameObject& revealed = scene.create("Final");
    revealed.setActive(false);
    for (int i = 0; i < kSoldiers; ++i) {
      Vec3 feet = player.transform().position() + arcOffset(i, aim) - Vec3{0, 1, 0};
      GameObject& s = scene.instantiate(*soldier, feet, Quat::lookRotation(-arcOffset(i, aim)));
      EnemyMultiShooter& shooter = *s.transform().find("Gun")->get<EnemyMultiShooter>();
      shooter.Killcount = scene.find("/Canvas/KillLabel")->get<Text>();
      shooter.scoreText = scene.find("/Canvas/ScoreLabel")->get<Text>();
      shooter.final = &revealed;
      s.get<LookAt>()->target = &player;
      // What the encounter zone does: all eight wake in the same frame, so they fire together.
      shooter.setEnabled(true);
      s.get<LookAt>()->setEnabled(true);
      shooters_.push_back(&shooter);
    }
    Ref<Button> ultra = scene.find("/Canvas/FireControls/Set4/Ultra")->get<Button>();
    engine_.post("ultra", [ultra] { ultra->press(); });
    frames(kWarmFrames);
  }

  // Keeps the moment going for as long as it is drawn (held_moment.h).
  void hold() { holdMoment(*engine_.scene(), kMuzzle); }

  void frame() { engine_.frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  Engine& engine() { return engine_; }
  content::Content& content() { return *content_; }
  int count(std::string_view tag) const {
    int n = 0;
    engine_.scene()->forEachObject([&](const GameObject& o) { n += o.compareTag(tag); });
    return n;
  }
  int living() const {
    int n = 0;
    for (const EnemyMultiShooter* s : shooters_) n += s->Enemy > 0;
    return n;
  }
  std::size_t objects() const { return engine_.scene()->objectCount(); }
  std::size_t stoppedCallbacks() const { return engine_.stoppedCallbacks(); }

 private:
  Engine engine_;
  MemoryStore store_;
  std::unique_ptr<content::Content> content_;
  std::vector<EnemyMultiShooter*> shooters_;
};

}  // namespace bs::bench
