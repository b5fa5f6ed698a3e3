/*
 * Builds rotations from an axis and angle, Euler degrees or a view direction, and reads angles
 * back out. euler() chains three axisAngle() turns and eulerAngles() undoes that order, so the two
 * must change together. Inputs too short to give a direction or a length fall back to the
 * identity.
 */
#include "platform/math/quat.h"

#include <algorithm>

namespace bs {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 n = normalized(axis);
  if (n == Vec3{}) return identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return axisAngle(Vec3::up(), yDeg) * axisAngle(Vec3::right(), xDeg) * axisAngle(Vec3::forward(), zDeg);
}

Quat normalized(Quat q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len < 1e-8f) return Quat::identity();
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = bs::normalized(forward);
  if (f == Vec3{}) return identity();
  Vec3 r = bs::normalized(cross(up, f));
  if (r == Vec3{}) {
    // Looking straight along `up`: any right axis perpendicular to forward will do.
    r = bs::normalized(cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f));
    r = bs::normalized(cross(f, r));
  }
  Vec3 u = cross(f, r);
  // Rotation matrix columns: r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is large in its case, which keeps s away
  // from zero. A half turn about y has trace -1 and m11 = 1, so it takes the third branch with s =
  // 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return normalized(q);
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): q = Ry * Rx * Rz.
  Vec3 f = *this * Vec3::forward();
  Vec3 u = *this * Vec3::up();
  // Rounding can push f.y just past 1, where asin would give NaN.
  float xr = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
  float yr, zr;
  if (std::fabs(f.y) < 0.9999f) {
    yr = std::atan2(f.x, f.z);
    Vec3 r = *this * Vec3::right();
    zr = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down, the y and z turns share one axis, so y takes the whole turn.
    yr = std::atan2(-u.x * f.y, -u.z * f.y);
    zr = 0;
  }
  auto wrap = [](float deg) {
    float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  return {wrap(xr * kRadToDeg), wrap(yr * kRadToDeg), wrap(zr * kRadToDeg)};
}

float angle(Quat a, Quat b) {
  // q and -q are the same rotation, so dropping the sign keeps the angle within 0 to 180.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace bs
