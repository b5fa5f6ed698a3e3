#pragma once
// What the bot knows of a fight: the soldiers of the mission, which of them are awake and standing, where their
// hit zones are, whether one is in sight of the gun, and the look drag that brings the gun onto one.
#include <vector>

#include "combat/enemy_shooter.h"
#include "platform/physics/scene/colliders.h"

namespace bs::autoplay {

// Every shooter of the shooter family under `group`, in hierarchy order.
std::vector<Ref<EnemyMultiShooter>> soldiersIn(const GameObject& group);
// Woken by its zone, hit points above 0 and its body still there.
bool standing(const EnemyMultiShooter& soldier);
// The middle of the soldier's hit zone (the trigger box on its gun), in world space.
Vec3 aimPoint(const EnemyMultiShooter& soldier);
// Whether `collider` is part of the soldier: its gun or its body.
bool partOf(const Collider& collider, const EnemyMultiShooter& soldier);
// Whether a ray from `from` to the soldier's hit zone meets the soldier before any wall, crate or other figure.
bool inSight(Scene& scene, Vec3 from, const EnemyMultiShooter& soldier);
// The point of the soldier's hit zone that a shot from `from` reaches without grazing anything on the way: the
// middle, else higher up (over the cover the soldier stands behind), else the middle.
Vec3 shotPoint(Scene& scene, Vec3 from, const EnemyMultiShooter& soldier);
// Whether a shot leaving `muzzle` along its forward axis now would meet the soldier first, its whole ball clear of
// the cover on the way.
bool shotWouldHit(Scene& scene, const Transform& muzzle, const EnemyMultiShooter& soldier);
// Whether nothing solid stands between the player's `head` and the `muzzle` of the gun.
bool clearOfWalls(Scene& scene, Vec3 head, Vec3 muzzle);
// The look drag (x right, y up, degrees) that turns `muzzle` towards `point`, at most `maxTurn` in all.
Vec2 aimDrag(const Transform& muzzle, Vec3 point, float maxTurn);

}  // namespace bs::autoplay
