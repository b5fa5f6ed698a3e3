#include "platform/physics/internal/gjk.h"

#include <initializer_list>

namespace bs::physics::internal {
namespace {

Vec3 support(const Placed& s, Vec3 dir) {
  switch (s.core) {
    case Core::Point:
      return s.center;
    case Core::Segment:
      return dot(dir, s.halfAxis) >= 0 ? s.center + s.halfAxis : s.center - s.halfAxis;
    case Core::Box: {
      Vec3 p = s.center;
      p += s.axis[0] * (dot(dir, s.axis[0]) >= 0 ? s.half.x : -s.half.x);
      p += s.axis[1] * (dot(dir, s.axis[1]) >= 0 ? s.half.y : -s.half.y);
      p += s.axis[2] * (dot(dir, s.axis[2]) >= 0 ? s.half.z : -s.half.z);
      return p;
    }
  }
  return s.center;
}

// A vertex of the simplex in the Minkowski difference a − b, with the points of a and b it came from.
struct Vertex {
  Vec3 a, b, w;
};

struct Simplex {
  Vertex v[4];
  float weight[4] = {1, 0, 0, 0};
  int count = 0;

  Vec3 point() const {
    Vec3 p;
    for (int i = 0; i < count; ++i) p += v[i].w * weight[i];
    return p;
  }
  void keep(std::initializer_list<int> which, std::initializer_list<float> weights) {
    Vertex kept[4];
    int n = 0;
    for (int i : which) kept[n++] = v[i];
    n = 0;
    for (float w : weights) weight[n++] = w;
    for (int i = 0; i < n; ++i) v[i] = kept[i];
    count = n;
  }
};

// The point of each sub-simplex nearest the origin (Ericson, Real-Time Collision Detection, 5.1.2 and 5.1.5),
// keeping only the vertices that carry weight.
void solveSegment(Simplex& s) {
  Vec3 a = s.v[0].w, ab = s.v[1].w - a;
  float len2 = dot(ab, ab);
  float t = len2 > 0 ? -dot(a, ab) / len2 : 0.0f;
  if (t <= 0)
    s.keep({0}, {1});
  else if (t >= 1)
    s.keep({1}, {1});
  else
    s.keep({0, 1}, {1 - t, t});
}

void solveTriangle(Simplex& s) {
  Vec3 a = s.v[0].w, b = s.v[1].w, c = s.v[2].w;
  Vec3 ab = b - a, ac = c - a;
  float d1 = dot(ab, -a), d2 = dot(ac, -a);
  if (d1 <= 0 && d2 <= 0) return s.keep({0}, {1});
  float d3 = dot(ab, -b), d4 = dot(ac, -b);
  if (d3 >= 0 && d4 <= d3) return s.keep({1}, {1});
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    float t = d1 / (d1 - d3);
    return s.keep({0, 1}, {1 - t, t});
  }
  float d5 = dot(ab, -c), d6 = dot(ac, -c);
  if (d6 >= 0 && d5 <= d6) return s.keep({2}, {1});
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    float t = d2 / (d2 - d6);
    return s.keep({0, 2}, {1 - t, t});
  }
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
    float t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return s.keep({1, 2}, {1 - t, t});
  }
  float sum = va + vb + vc;
  if (sum <= 1e-20f) {  // a flat triangle: one of its edges will do
    s.count = 2;
    return solveSegment(s);
  }
  float v = vb / sum, w = vc / sum;
  s.keep({0, 1, 2}, {1 - v - w, v, w});
}

// True when the origin lies inside the tetrahedron; otherwise reduces to its nearest face's solution.
bool solveTetrahedron(Simplex& s) {
  static constexpr int kFaces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
  bool anyOutside = false;
  Simplex best;
  float bestDist = 0;
  for (const auto& f : kFaces) {
    Vec3 a = s.v[f[0]].w, n = cross(s.v[f[1]].w - a, s.v[f[2]].w - a);
    float sideOrigin = dot(-a, n), sideOpposite = dot(s.v[f[3]].w - a, n);
    if (sideOrigin * sideOpposite >= 0 && std::fabs(sideOpposite) > 1e-12f) continue;  // origin on the inner side
    Simplex face;
    face.v[0] = s.v[f[0]], face.v[1] = s.v[f[1]], face.v[2] = s.v[f[2]];
    face.count = 3;
    solveTriangle(face);
    float dist = lengthSquared(face.point());
    if (!anyOutside || dist < bestDist) {
      best = face;
      bestDist = dist;
    }
    anyOutside = true;
  }
  if (!anyOutside) return true;
  s = best;
  return false;
}

}  // namespace

GjkResult gjkClosest(const Placed& a, const Placed& b) {
  GjkResult result;
  Simplex s;
  s.v[0] = {a.center, b.center, a.center - b.center};
  s.count = 1;
  Vec3 v = s.v[0].w;
  float vv = dot(v, v);
  for (int iter = 0; iter < 32; ++iter) {
    if (vv < 1e-14f) {
      result.overlapping = true;
      return result;
    }
    Vertex next{support(a, -v), support(b, v), {}};
    next.w = next.a - next.b;
    // Done once the support point brings the simplex no closer along v.
    if (vv - dot(v, next.w) <= 1e-5f * vv) break;
    bool repeated = false;
    for (int i = 0; i < s.count; ++i) repeated |= lengthSquared(s.v[i].w - next.w) < 1e-14f;
    if (repeated) break;
    Simplex previous = s;
    s.v[s.count++] = next;
    switch (s.count) {
      case 2:
        solveSegment(s);
        break;
      case 3:
        solveTriangle(s);
        break;
      default:
        if (solveTetrahedron(s)) {
          result.overlapping = true;
          return result;
        }
    }
    Vec3 nextV = s.point();
    float nextVv = dot(nextV, nextV);
    if (nextVv >= vv) {  // rounding stopped the progress: keep the last good simplex
      s = previous;
      break;
    }
    v = nextV;
    vv = nextVv;
  }
  for (int i = 0; i < s.count; ++i) {
    result.onA += s.v[i].a * s.weight[i];
    result.onB += s.v[i].b * s.weight[i];
  }
  return result;
}

}  // namespace bs::physics::internal
