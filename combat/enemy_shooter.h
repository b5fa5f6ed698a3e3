#pragma once
// The enemy soldiers' guns: the shooter family `EnemyMultiShooter`, `EnemyMultiShooter3` .. `EnemyMultiShooter8`,
// one class and a table of the two things that differ. The component sits on the soldier's gun, whose trigger
// collider is the soldier's hit zone.
//
//   Dormant  (scene start, component disabled): takes hits, fires nothing
//   Active   (first enabled by an encounter zone): 100 hit points; a projectile and a beam shot at 1 s, then every 2 s
//   Dead     (hit points landed on exactly 0): firing cancelled, "Dead_2", the kill counted; still absorbs hits
//   Removed  (3 s after the death): the body is destroyed
// A soldier shot dead while dormant stays dead when its zone wakes the squad: its start-up neither restores its hit
// points nor starts it firing, so it dies, and counts, once.
//
// The death rule is equality: hits that pass 0 without landing on it leave the soldier alive below 0, and every
// later hit only takes it further down, so it can no longer be killed in this scene. Hits of one tag always land
// on 0 from 100; mixed tags may not.
#include <array>
#include <cstdint>
#include <string_view>

#include "combat/weapons.h"  // damageOf: the hit points a player projectile costs, by its tag
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

// A squad's waking leaves the mission's kill count alone: it counts from 0 at the mission's start (missions/kills.h).
struct ShooterRow {
  std::string_view name;
  int32_t revealScore;  // at or above this score a kill activates `final`
};
inline constexpr std::array<ShooterRow, 7> kShooters{{
    {"EnemyMultiShooter", 200},
    {"EnemyMultiShooter3", 300},
    {"EnemyMultiShooter4", 400},
    {"EnemyMultiShooter5", 450},
    {"EnemyMultiShooter6", 500},
    {"EnemyMultiShooter7", 600},
    {"EnemyMultiShooter8", 400},
}};

class EnemyMultiShooter : public Component {
 public:
  static constexpr int32_t kHitPoints = 100;
  static constexpr float kFirstShot = 1.0f;    // seconds after start-up
  static constexpr float kShotPeriod = 2.0f;
  static constexpr float kBodyRemoval = 3.0f;  // seconds after the death
  static constexpr char kHitClip[] = "Hit_Reaction";  // a standing soldier jolts back at every hit

  Ref<Text> Killcount;
  Ref<GameObject> final;
  int32_t Enemy = 0;  // hit points; start-up sets 100, a dormant soldier has the scene's value
  Ref<Text> scoreText;
  Prefab enebullet;     // rigid body, a solid collider, tag "enebullet"
  Ref<GameObject> enemy;  // the body: "Standing_Fire_One_Shot", "Dead_2"
  Prefab Shot1;
  Prefab Wave;

  explicit EnemyMultiShooter(const ShooterRow& row = kShooters[0]) : row_(&row) {}

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void Fire();
  void beamshot();
  void SetCountText();

  const ShooterRow& row() const { return *row_; }

  static void describe(TypeBuilder<EnemyMultiShooter>& t) {
    t.field("Killcount", &EnemyMultiShooter::Killcount)
        .field("final", &EnemyMultiShooter::final)
        .field("Enemy", &EnemyMultiShooter::Enemy)
        .field("scoreText", &EnemyMultiShooter::scoreText)
        .field("enebullet", &EnemyMultiShooter::enebullet)
        .field("enemy", &EnemyMultiShooter::enemy)
        .field("Shot1", &EnemyMultiShooter::Shot1)
        .field("Wave", &EnemyMultiShooter::Wave);
    t.method("Fire", &EnemyMultiShooter::Fire)
        .method("beamshot", &EnemyMultiShooter::beamshot)
        .method("SetCountText", &EnemyMultiShooter::SetCountText);
  }

 private:
  void die();

  const ShooterRow* row_;
  bool dead_ = false;
  float bulletSpeed = 6000;
  Ref<AudioSource> bulletAudio;
};

}  // namespace bs
