#pragma once
// Rotations as unit quaternions. Angles in the game are degrees; the left-handed convention of the scene is
// x right, y up, z forward, and a positive angle about an axis turns clockwise looking along that axis.
#include "platform/math/vec.h"

namespace bs {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  // Rotation about z, then x, then y (the editor's order), angles in degrees.
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // Rotation whose forward axis points along `forward` with its up axis as close to `up` as possible.
  // A zero `forward` gives the identity.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

  Vec3 eulerAngles() const;  // degrees in [0, 360)
  friend constexpr bool operator==(Quat, Quat) = default;
};

constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vec3 operator*(Quat q, Vec3 v) {
  // v' = v + 2w(u × v) + 2u × (u × v), with u the vector part.
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

constexpr Quat inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
Quat normalized(Quat q);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);

}  // namespace bs
