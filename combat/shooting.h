#pragma once
// The player's projectile guns. `Shooting` fires one projectile per press of a fire button and animates the four
// parts of the gun model; its five fire methods are one shot under five names, so each weapon's button set can bind
// its own. `UltraShooting` is the ultra beam's rapid fire: one projectile every frame of game time while its object
// is active. A frame in which no game time passes (paused, the door's code panel) fires nothing, so a pause of any
// length adds no projectiles.
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"

namespace bs {

class Shooting : public Component {
 public:
  // The gun model's parts; each one's Animation plays "Take 001" on every shot.
  Ref<GameObject> gun1, gun2, gun3, gun4;
  Prefab bullet;  // must carry a Rigidbody; its tag decides the damage

  void start() override;
  void Fire();
  void fire2() { Fire(); }
  void fire3() { Fire(); }
  void fire4() { Fire(); }
  void fire5() { Fire(); }

  static void describe(TypeBuilder<Shooting>& t) {
    t.field("gun1", &Shooting::gun1)
        .field("gun2", &Shooting::gun2)
        .field("gun3", &Shooting::gun3)
        .field("gun4", &Shooting::gun4)
        .field("bullet", &Shooting::bullet);
    t.method("Fire", &Shooting::Fire)
        .method("fire2", &Shooting::fire2)
        .method("fire3", &Shooting::fire3)
        .method("fire4", &Shooting::fire4)
        .method("fire5", &Shooting::fire5);
  }

 private:
  float bulletSpeed = 2000;  // the launch force
  Ref<AudioSource> bulletAudio;
};

class UltraShooting : public Component {
 public:
  Prefab bullet;

  void start() override;
  void update() override;
  // A shot without the gun animations.
  void Fire();

  static void describe(TypeBuilder<UltraShooting>& t) {
    t.field("bullet", &UltraShooting::bullet);
    t.method("Fire", &UltraShooting::Fire);
  }

 private:
  float bulletSpeed = 2000;
  Ref<AudioSource> bulletAudio;
};

}  // namespace bs
