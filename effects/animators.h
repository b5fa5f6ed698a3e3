#pragma once
// Small decorative behaviours that move, turn or end their own object.
#include "platform/scene/game_object.h"

namespace bs {

// Spins about its own z axis, faster every frame.
class RandomRotate : public Component {
 public:
  void start() override;
  void update() override;

 private:
  float rot = 0;      // this frame's turn in degrees
  float add_rot = 0;  // what the turn grows by every frame
};

// Orbits `centerpoint` about the vertical world axis, 25 degrees per second.
class roter3 : public Component {
 public:
  Ref<GameObject> centerpoint;
  void update() override;
  static void describe(TypeBuilder<roter3>& t) { t.field("centerpoint", &roter3::centerpoint); }
};

// Keeps facing `target`; the encounter zones switch it on for the enemies they wake.
class LookAt : public Component {
 public:
  Ref<GameObject> target;
  void update() override;
  static void describe(TypeBuilder<LookAt>& t) { t.field("target", &LookAt::target); }
};

// Starts the run clip on `player` when it starts.
class Runanim : public Component {
 public:
  Ref<GameObject> player;  // carries the Animation with "Run_Forward_Weapon"
  void start() override;
  static void describe(TypeBuilder<Runanim>& t) { t.field("player", &Runanim::player); }
};

// Ends its object DestroyTime seconds of game time after it starts.
class AutoDestroy : public Component {
 public:
  float DestroyTime = 2.0f;
  void start() override { destroy(gameObject(), DestroyTime); }
  static void describe(TypeBuilder<AutoDestroy>& t) { t.field("DestroyTime", &AutoDestroy::DestroyTime); }
};

// Content still carries these two; they do nothing.
class csAnimationPlay : public Component {};
class ShooterRotate : public Component {};

}  // namespace bs
