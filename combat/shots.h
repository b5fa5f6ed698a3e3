#pragma once
// What every gun of the game does when it fires, the player's and the enemies' alike. The shot leaves from the
// firing component's own object, whose position is the muzzle and whose forward is the aim.
#include "platform/scene/game_object.h"

namespace bs {

// A projectile lives 5 seconds unless something it hits ends it sooner.
inline constexpr float kProjectileLifetime = 5.0f;
// The ring of a single beam shot is a quarter of its template's size; the ultra beam's keeps the full size.
inline constexpr float kBeamShotWaveScale = 0.25f;
inline constexpr float kFullWaveScale = 1.0f;
// The ring lies across the beam: turned this far about its own left axis.
inline constexpr float kWaveTurnDegrees = 90.0f;

// A copy of `bullet` at the muzzle, pushed once along its forward by `force` (a force acts for one physics step,
// so the launch speed depends on the template's mass), and destroyed after its lifetime. Returns the copy.
GameObject& fireProjectile(const Component& muzzle, const Prefab& bullet, float force);

// A copy of the ring template `wave` at the muzzle, scaled by `scale`, turned across the beam and tinted with the
// muzzle's beam colour.
GameObject& spawnWave(const Component& muzzle, const Prefab& wave, float scale);

// A straight beam shot: a copy of `shot` that takes the look of the muzzle's BeamParam and ends by itself, and a
// small ring. Neither is remembered.
void fireBeamShot(const Component& muzzle, const Prefab& shot, const Prefab& wave);

}  // namespace bs
