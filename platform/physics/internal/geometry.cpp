#include "platform/physics/internal/geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/physics/internal/gjk.h"

namespace bs::physics::internal {
namespace {

float maxAbs(float a, float b) { return std::fmax(std::fabs(a), std::fabs(b)); }
float get(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void set(Vec3& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }

Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = dot(ab, ab);
  if (len2 <= 0) return a;
  float t = std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

Vec3 toBox(const Placed& box, Vec3 p) {
  Vec3 d = p - box.center;
  return {dot(d, box.axis[0]), dot(d, box.axis[1]), dot(d, box.axis[2])};
}
Vec3 fromBox(const Placed& box, Vec3 local) {
  return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}
Vec3 dirFromBox(const Placed& box, Vec3 local) {
  return box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

Vec3 clampToBox(Vec3 local, Vec3 half) {
  return {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
          std::clamp(local.z, -half.z, half.z)};
}

Vec3 closestOnCore(const Placed& s, Vec3 p) {
  switch (s.core) {
    case Core::Point:
      return s.center;
    case Core::Segment:
      return closestOnSegment(p, s.center - s.halfAxis, s.center + s.halfAxis);
    case Core::Box:
      return fromBox(s, clampToBox(toBox(s, p), s.half));
  }
  return s.center;
}

// --- ray casts; each assumes the origin lies outside the shape ---

bool raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxT, RayContact& hit) {
  Vec3 m = o - c;
  float b = dot(m, d);
  if (b > 0) return false;
  // The squared distance of the line from the centre, taken directly rather than as |m|² − b², which loses a small
  // sphere far from the origin to rounding.
  Vec3 perp = m - d * b;
  float disc = r * r - dot(perp, perp);
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0) t = 0;
  if (t > maxT) return false;
  hit.t = t;
  hit.normal = normalized(o + d * t - c);
  return true;
}

bool rayCapsule(Vec3 o, Vec3 d, Vec3 mid, Vec3 halfAxis, float r, float maxT, RayContact& hit) {
  float halfLen = length(halfAxis);
  if (halfLen < 1e-7f) return raySphere(o, d, mid, r, maxT, hit);
  Vec3 a = halfAxis / halfLen;
  Vec3 base = mid - halfAxis;
  float len = 2 * halfLen;
  Vec3 m = o - base;
  float md = dot(m, a), dd = dot(d, a);
  Vec3 mPerp = m - a * md, dPerp = d - a * dd;
  float aa = dot(dPerp, dPerp);
  bool found = false;
  RayContact best;
  best.t = maxT;
  if (aa > 1e-12f && dot(mPerp, mPerp) > r * r) {
    float t0 = -dot(mPerp, dPerp) / aa;
    Vec3 l = mPerp + dPerp * t0;
    float disc = r * r - dot(l, l);
    if (disc >= 0) {
      float t = t0 - std::sqrt(disc / aa);
      float s = md + dd * t;
      if (t >= 0 && t <= best.t && s >= 0 && s <= len) {
        best.t = t;
        best.normal = normalized(mPerp + dPerp * t);
        found = true;
      }
    }
  }
  RayContact cap;
  for (Vec3 end : {base, base + a * len}) {
    if (raySphere(o, d, end, r, best.t, cap) && (!found || cap.t < best.t)) {
      best = cap;
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

// Slab test against the box [-e, e] in its own axes. Returns the entry distance (0 from inside) and entry axis.
bool raySlabs(Vec3 o, Vec3 d, Vec3 e, float maxT, float& tEnter, int& axis, float& side) {
  float tmin = 0, tmax = maxT;
  axis = -1;
  side = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = get(o, i), di = get(d, i), ei = get(e, i);
    if (std::fabs(di) < 1e-12f) {
      if (oi < -ei || oi > ei) return false;
      continue;
    }
    float inv = 1.0f / di;
    float t1 = (-ei - oi) * inv, t2 = (ei - oi) * inv;
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      side = s;
    }
    if (t2 < tmax) tmax = t2;
    if (tmin > tmax) return false;
  }
  tEnter = tmin;
  return true;
}

// A box grown by r (the set of points within r of the box), in the box's own axes. The ray first meets the box
// grown into a larger box; where that entry lies beside an edge or corner of the real box, the rounded edge decides.
bool rayRoundedBox(Vec3 o, Vec3 d, Vec3 h, float r, float maxT, RayContact& hit) {
  float t;
  int axis;
  float side;
  if (!raySlabs(o, d, h + Vec3{r, r, r}, maxT, t, axis, side)) return false;
  if (r <= 0 && axis >= 0) {
    hit.t = t;
    hit.normal = Vec3{};
    set(hit.normal, axis, side);
    return true;
  }
  Vec3 p = o + d * t;
  int outside[3], count = 0;
  Vec3 corner;
  for (int i = 0; i < 3; ++i) {
    float pi = get(p, i), hi = get(h, i);
    if (pi < -hi || pi > hi) {
      set(corner, i, pi < 0 ? -hi : hi);
      outside[count++] = i;
    }
  }
  if (count <= 1) {
    hit.t = t;
    Vec3 n;
    if (axis >= 0)
      set(n, axis, side);
    else
      n = normalized(p - clampToBox(p, h));  // starts on the rounded surface
    hit.normal = n;
    return true;
  }
  bool found = false;
  RayContact best, edge;
  best.t = maxT;
  // The edges of the region: with two axes outside, the one edge along the third; at a corner, all three.
  for (int k = 0; k < 3; ++k) {
    bool isOutside = false;
    for (int j = 0; j < count; ++j) isOutside |= outside[j] == k;
    if (count == 2 && isOutside) continue;
    Vec3 mid = corner, halfAxis;
    set(mid, k, 0);
    set(halfAxis, k, get(h, k));
    if (rayCapsule(o, d, mid, halfAxis, r, best.t, edge) && (!found || edge.t < best.t)) {
      best = edge;
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

// --- closest points between cores ---

Closest makeClosest(const Placed& a, const Placed& b, Vec3 onA, Vec3 onB) {
  Closest c;
  c.onA = onA;
  c.onB = onB;
  Vec3 d = onA - onB;
  c.distance = length(d);
  if (c.distance > 1e-7f) {
    c.normal = d / c.distance;
  } else {
    c.distance = 0;
    c.normal = normalized(a.center - b.center);
    if (c.normal == Vec3{}) c.normal = Vec3::up();
  }
  return c;
}

Closest swapped(Closest c) {
  std::swap(c.onA, c.onB);
  c.normal = -c.normal;
  return c;
}

Closest pointToCore(const Placed& a, const Placed& b) {
  return makeClosest(a, b, a.center, closestOnCore(b, a.center));
}
Closest coreToPoint(const Placed& a, const Placed& b) { return swapped(pointToCore(b, a)); }

Closest pointInBox(const Placed& a, const Placed& b) {
  Vec3 local = toBox(b, a.center);
  Vec3 clamped = clampToBox(local, b.half);
  if (!(local == clamped)) return makeClosest(a, b, a.center, fromBox(b, clamped));
  // Inside the box: leave through the nearest face.
  int axis = 0;
  float best = b.half.x - std::fabs(local.x);
  for (int i = 1; i < 3; ++i) {
    float gap = get(b.half, i) - std::fabs(get(local, i));
    if (gap < best) {
      best = gap;
      axis = i;
    }
  }
  Vec3 n;
  set(n, axis, get(local, axis) < 0 ? -1.0f : 1.0f);
  Closest c;
  c.distance = 0;
  c.normal = dirFromBox(b, n);
  c.onA = c.onB = a.center;
  return c;
}
Closest boxAroundPoint(const Placed& a, const Placed& b) { return swapped(pointInBox(b, a)); }

// Nearest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
Closest segmentSegment(const Placed& a, const Placed& b) {
  Vec3 p1 = a.center - a.halfAxis, p2 = b.center - b.halfAxis;
  Vec3 d1 = a.halfAxis * 2.0f, d2 = b.halfAxis * 2.0f, r = p1 - p2;
  float aa = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  float s = 0, t = 0;
  if (aa <= 1e-12f && e <= 1e-12f) {
  } else if (aa <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / aa, 0.0f, 1.0f);
    } else {
      float bb = dot(d1, d2);
      float denom = aa * e - bb * bb;
      s = denom > 1e-12f ? std::clamp((bb * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (bb * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / aa, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((bb - c) / aa, 0.0f, 1.0f);
      }
    }
  }
  return makeClosest(a, b, p1 + d1 * s, p2 + d2 * t);
}

// Nearest points of a segment and a box, exactly: in the box's axes the squared distance from the point at s along
// the segment is a convex sum of one-sided quadratics, one per axis, that change form only where the segment crosses
// a face plane. Minimising each piece between those crossings and keeping the best gives the true nearest point.
Closest segmentBox(const Placed& a, const Placed& b) {
  Vec3 start = toBox(b, a.center - a.halfAxis);
  Vec3 d = toBox(b, a.center + a.halfAxis) - start;
  float breaks[8];
  int count = 0;
  breaks[count++] = 0;
  for (int i = 0; i < 3; ++i) {
    float di = get(d, i);
    if (std::fabs(di) < 1e-12f) continue;
    for (float plane : {-get(b.half, i), get(b.half, i)}) {
      float s = (plane - get(start, i)) / di;
      if (s > 0 && s < 1) breaks[count++] = s;
    }
  }
  breaks[count++] = 1;
  for (int i = 1; i < count; ++i)  // a handful of values: insertion sort
    for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
  auto gapSquared = [&](float s) {
    Vec3 p = start + d * s;
    return lengthSquared(p - clampToBox(p, b.half));
  };
  float bestS = 0, best = gapSquared(0);
  for (int k = 0; k + 1 < count; ++k) {
    // Within the piece the axes outside the box stay outside on the same side.
    float mid = (breaks[k] + breaks[k + 1]) * 0.5f;
    Vec3 pm = start + d * mid;
    float num = 0, den = 0;
    for (int i = 0; i < 3; ++i) {
      float pi = get(pm, i), hi = get(b.half, i);
      if (pi > hi || pi < -hi) {
        float face = pi > hi ? hi : -hi;
        num += (get(start, i) - face) * get(d, i);
        den += get(d, i) * get(d, i);
      }
    }
    float s = den > 0 ? std::clamp(-num / den, breaks[k], breaks[k + 1]) : mid;
    for (float candidate : {s, breaks[k + 1]}) {
      float g = gapSquared(candidate);
      if (g < best) {
        best = g;
        bestS = candidate;
      }
    }
  }
  Vec3 p = start + d * bestS;
  Vec3 q = clampToBox(p, b.half);
  if (best > 1e-14f) return makeClosest(a, b, fromBox(b, p), fromBox(b, q));
  // The segment passes through the box: leave through the face nearest to that point.
  Placed point = a;
  point.core = Core::Point;
  point.center = fromBox(b, p);
  Closest c = pointInBox(point, b);
  c.onA = c.onB = point.center;
  return c;
}
Closest boxSegment(const Placed& a, const Placed& b) { return swapped(segmentBox(b, a)); }

Closest byGjk(const Placed& a, const Placed& b) {
  GjkResult g = gjkClosest(a, b);
  if (g.overlapping) {
    Closest c = makeClosest(a, b, a.center, a.center);
    c.onA = c.onB = (a.center + b.center) * 0.5f;
    return c;
  }
  return makeClosest(a, b, g.onA, g.onB);
}

using ClosestFn = Closest (*)(const Placed&, const Placed&);
// One entry per pair of cores, rows for a, columns for b: point, segment, box.
constexpr ClosestFn kClosest[3][3] = {
    {pointToCore, pointToCore, pointInBox},
    {coreToPoint, segmentSegment, segmentBox},
    {boxAroundPoint, boxSegment, byGjk},
};

}  // namespace

Placed place(const Shape& shape, Vec3 localCenter, const Pose& pose) {
  Placed p;
  Vec3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
  p.center = pose.position + pose.rotation * scale(localCenter, pose.scale);
  if (const auto* sphere = std::get_if<Sphere>(&shape)) {
    p.core = Core::Point;
    p.radius = sphere->radius * std::fmax(s.x, std::fmax(s.y, s.z));
  } else if (const auto* capsule = std::get_if<Capsule>(&shape)) {
    p.radius = capsule->radius * maxAbs(s.x, s.z);
    float halfLen = std::fmax(0.0f, capsule->height * s.y * 0.5f - p.radius);
    p.core = halfLen > 1e-6f ? Core::Segment : Core::Point;
    p.halfAxis = pose.rotation * Vec3{0, halfLen, 0};
  } else if (const auto* box = std::get_if<Box>(&shape)) {
    p.core = Core::Box;
    p.half = scale(box->halfExtents, s);
    p.axis[0] = pose.rotation * Vec3::right();
    p.axis[1] = pose.rotation * Vec3::up();
    p.axis[2] = pose.rotation * Vec3::forward();
  }
  return p;
}

Aabb boundsOf(const Placed& s) {
  Vec3 extent;
  switch (s.core) {
    case Core::Point:
      break;
    case Core::Segment:
      extent = {std::fabs(s.halfAxis.x), std::fabs(s.halfAxis.y), std::fabs(s.halfAxis.z)};
      break;
    case Core::Box:
      for (int i = 0; i < 3; ++i) {
        Vec3 a = s.axis[i] * get(s.half, i);
        extent += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
      }
      break;
  }
  extent += Vec3{s.radius, s.radius, s.radius};
  return {s.center - extent, s.center + extent};
}

RayOutcome raycast(const Placed& s, float grow, Vec3 origin, Vec3 dir, float maxT, RayContact& contact) {
  float r = s.radius + grow;
  if (distanceToCore(s, origin) <= r) return RayOutcome::Inside;
  bool hit = false;
  switch (s.core) {
    case Core::Point:
      hit = raySphere(origin, dir, s.center, r, maxT, contact);
      break;
    case Core::Segment:
      hit = rayCapsule(origin, dir, s.center, s.halfAxis, r, maxT, contact);
      break;
    case Core::Box: {
      Vec3 o = toBox(s, origin);
      Vec3 d{dot(dir, s.axis[0]), dot(dir, s.axis[1]), dot(dir, s.axis[2])};
      hit = rayRoundedBox(o, d, s.half, r, maxT, contact);
      if (hit) contact.normal = dirFromBox(s, contact.normal);
      break;
    }
  }
  return hit ? RayOutcome::Hit : RayOutcome::Miss;
}

Closest closest(const Placed& a, const Placed& b) {
  return kClosest[static_cast<int>(a.core)][static_cast<int>(b.core)](a, b);
}

float distanceToCore(const Placed& s, Vec3 point) {
  if (s.core == Core::Box) {
    // In the box's own axes, so that a point inside is exactly 0 away: back in world space the clamped point would
    // come out a rounding off it, which far from the origin is more than nothing (a ray starting inside then hit it).
    Vec3 local = toBox(s, point);
    return length(local - clampToBox(local, s.half));
  }
  return length(point - closestOnCore(s, point));
}

}  // namespace bs::physics::internal
