#pragma once
// The player's projectile guns. `Shooting` fires one projectile per press of a fire button and animates the four
// parts of the gun model; its fire handlers ("Fire", "fire2" ...) are one shot under the name each weapon's row
// gives its fire button (combat/weapons.h). `UltraShooting` is the ultra beam's rapid fire: one projectile every
// frame of game time while its object is active. A frame in which no game time passes (paused, the door's code
// panel) fires nothing, so a pause of any length adds no projectiles.
#include "combat/weapons.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class Shooting : public Component {
 public:
  // The gun model's parts; each one's Animation plays "Take 001" on every shot.
  Ref<GameObject> gun1, gun2, gun3, gun4;
  Prefab bullet;  // must carry a Rigidbody; its tag decides the damage

  void start() override;
  void Fire();

  static void describe(TypeBuilder<Shooting>& t) {
    t.field("gun1", &Shooting::gun1)
        .field("gun2", &Shooting::gun2)
        .field("gun3", &Shooting::gun3)
        .field("gun4", &Shooting::gun4)
        .field("bullet", &Shooting::bullet);
    for (const WeaponRow& w : kWeapons) t.method(w.fire, &Shooting::Fire);
  }

 private:
  float bulletSpeed = 2000;  // the launch force
  Ref<AudioSource> bulletAudio;
};

// The seconds between the shots of `button` held down: the cadence of the weapon whose `Shooting` fire handler it
// calls first, or 0 for a button that fires no weapon and so acts once per press.
float heldCadence(const Button& button);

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
