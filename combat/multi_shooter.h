#pragma once
// The beam weapon. `beamshot` fires a single straight beam with a small muzzle ring. `gerobeamshot` starts the
// ultra beam, once per stay in the scene, since nothing shows its button again:
//
//   Ready --press--> Transforming --1.8 s--> Beaming --until 13 s after the press--> Spent
//   (button shown)   (button hidden,          (rapid fire on, the     (rapid fire off, "SniperToSMG",
//                     "SMGToSniper")           continuous beam live)   the beam told to fade out)
//
// The object also carries the BeamParam that every beam of this weapon copies.
#include "platform/scene/game_object.h"

namespace bs {

class MultiShooter : public Component {
 public:
  Ref<GameObject> UltraShooting;   // the rapid-fire object, held inactive by the scene
  Ref<GameObject> ultra_fire_btn;  // the button that starts the ultra beam
  Ref<GameObject> gun;             // its Animation has "SMGToSniper" and "SniperToSMG"
  Prefab Shot1;                    // a straight beam that ends by itself
  Prefab Shot2;                    // the continuous beam
  Prefab Wave;                     // the muzzle ring (a BeamWave)

  static constexpr float kBeamStartDelay = 1.8f;  // from the press: the gun transforms first
  static constexpr float kBeamStopDelay = 13.0f;  // from the press, so the beam lasts 11.2 s

  void start() override { NowShot = nullptr; }
  void beamshot();
  void gerobeamshot();

  static void describe(TypeBuilder<MultiShooter>& t) {
    t.field("UltraShooting", &MultiShooter::UltraShooting)
        .field("ultra_fire_btn", &MultiShooter::ultra_fire_btn)
        .field("gun", &MultiShooter::gun)
        .field("Shot1", &MultiShooter::Shot1)
        .field("Shot2", &MultiShooter::Shot2)
        .field("Wave", &MultiShooter::Wave);
    t.method("beamshot", &MultiShooter::beamshot).method("gerobeamshot", &MultiShooter::gerobeamshot);
    // Reached only through the delayed calls of gerobeamshot.
    t.method("startbeam", &MultiShooter::startbeam).method("stopbeam", &MultiShooter::stopbeam);
  }

  // The live continuous beam, once the ultra beam has started.
  const Ref<GameObject>& nowShot() const { return NowShot; }

 private:
  void startbeam();
  void stopbeam();

  Ref<GameObject> NowShot;
};

}  // namespace bs
