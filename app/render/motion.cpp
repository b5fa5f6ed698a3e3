#include "app/render/motion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/animation.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace bs::render {

namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float smooth(float x) {
  x = clamp01(x);
  return x * x * (3 - 2 * x);
}
// 0 at the start, 1 at `peak`, back to 0 at the end: a sharp rise and an easy return.
float kick(float p, float peak) {
  if (p < peak) return std::sin(0.5f * kPi * p / peak);
  return 0.5f * (1 + std::cos(kPi * (p - peak) / (1 - peak)));
}
float bump(float p) { return std::sin(kPi * clamp01(p)); }

Quat turn(Vec3 axis, float degrees) { return Quat::axisAngle(axis, degrees); }

// A gun part kicked back and up by its shot; every part of a gun plays it together, so it only shifts.
MotionPose recoil(float p) {
  float k = kick(p, 0.2f);
  return {{0, 0.025f * k, -0.08f * k}, {}};
}
// The whole multi-shooter rises at the muzzle, about its grip.
MotionPose muzzleRise(float p) { return {{0, 0, 0}, turn(Vec3::right(), -6.0f * kick(p, 0.2f))}; }
// Held at rest: a slow, small figure of eight with a little roll.
MotionPose sway(float p) {
  float a = 2 * kPi * p;
  return {{0.004f * std::sin(a), 0.003f * std::sin(2 * a), 0}, turn(Vec3::forward(), 1.0f * std::sin(a))};
}
// Changing form: the gun dips out of view, turned nose down and rolled, and comes back.
MotionPose dipRollingRight(float p) {
  float b = bump(p);
  return {{0, -0.12f * b, -0.04f * b}, turn(Vec3::right(), 25.0f * b) * turn(Vec3::forward(), -20.0f * b)};
}
MotionPose dipRollingLeft(float p) {
  float b = bump(p);
  return {{0, -0.12f * b, -0.04f * b}, turn(Vec3::right(), 25.0f * b) * turn(Vec3::forward(), 20.0f * b)};
}
// A soldier's own shot: the body flinches back about its feet.
MotionPose flinch(float p) {
  float k = kick(p, 0.25f);
  return {{0, 0, -0.04f * k}, turn(Vec3::right(), -5.0f * k)};
}
// Struck by the player: a harder jolt back and aside than its own shot gives, over quickly.
MotionPose jolt(float p) {
  float k = kick(p, 0.15f);
  return {{0, 0, -0.1f * k}, turn(Vec3::right(), -12.0f * k) * turn(Vec3::forward(), 6.0f * k)};
}
// Dead: the body topples backwards over its heels, gathering speed (0.7 s), lies still, then sinks into the
// ground before it is taken away.
constexpr float kDeathSeconds = 2.5f;
MotionPose fall(float p) {
  float t = p * kDeathSeconds;
  float u = clamp01(t / 0.7f);
  float sink = 0.35f * smooth((t - 1.5f) / 1.0f);
  return {{0, -sink, 0}, turn(Vec3::right(), -90.0f * u * u)};
}
// Running: two footfalls a stride and a roll from side to side.
MotionPose bob(float p) {
  float a = 2 * kPi * p;
  float s = std::sin(a);
  return {{0, 0.07f * s * s, 0}, turn(Vec3::forward(), 3.0f * s)};
}
// The coded door's leaf sinks into the floor and stays there: a little over one unit of its own frame, which is
// the whole of a leaf drawn as a unit box scaled to its size, so its top ends just under the floor.
MotionPose sinkAway(float p) { return {{0, -1.05f * smooth(p), 0}, {}}; }

// A soldier's upper body within his whole motions, turned at the hips (and his rifle with it, in both hands):
// the rifle's kick into his shoulder at his own shot, a twist back and aside when a shot strikes him, and in his
// death the upper body thrown back and round by the shot before he topples, then slumping as he lands.
MotionPose shoulderKick(float p) {
  float k = kick(p, 0.15f);
  return {{0, 0.01f * k, -0.05f * k}, turn(Vec3::right(), -7.0f * k)};
}
MotionPose struckTwist(float p) {
  float k = kick(p, 0.2f);
  return {{0, 0, 0}, turn(Vec3::up(), -18.0f * k) * turn(Vec3::right(), -14.0f * k)};
}
MotionPose thrownBack(float p) {
  float t = p * kDeathSeconds;
  float thrown = kick(clamp01(t / 0.7f), 0.3f);  // thrown back by the shot, over by the time he lands
  float slump = smooth((t - 0.6f) / 0.4f);       // then curled a little forward where he lies
  return {{0, 0, 0}, turn(Vec3::up(), 25.0f * thrown - 10.0f * slump) *
                         turn(Vec3::right(), -28.0f * thrown + 18.0f * slump)};
}

// A muzzle flash: full for the first two frames of a shot, gone after about 70 ms.
float muzzleFlash(float seconds) { return seconds < 0.035f ? 1.0f : std::max(0.0f, 1.0f - (seconds - 0.035f) / 0.035f); }

constexpr Vec3 kOrigin{0, 0, 0};
constexpr Vec3 kHeels{0, 0, -0.25f};  // the back of a soldier's feet
// A soldier's hips and the shoulder his rifle's stock rests in (tools/make_soldiers.py builds him about them); his
// upper body is the model's "Upper" and the rifle's shooting part his "Gun", which turn together.
constexpr Vec3 kHips{0.1f, 0.95f, 0};
constexpr Vec3 kShoulder{0.28f, 1.42f, -0.08f};
constexpr PartMotion kFiringParts[] = {{"Model/Upper", kShoulder, shoulderKick}, {"Gun", kShoulder, shoulderKick}};
constexpr PartMotion kStruckParts[] = {{"Model/Upper", kHips, struckTwist}, {"Gun", kHips, struckTwist}};
constexpr PartMotion kDyingParts[] = {{"Model/Upper", kHips, thrownBack}, {"Gun", kHips, thrownBack}};

const std::array kMotions{
    Motion{"Take 001", 0.22f, false, false, kOrigin, recoil, muzzleFlash},
    Motion{"SMG_fire1shot", 0.22f, false, false, kOrigin, muzzleRise},
    Motion{"SMG_idle", 2.4f, true, false, kOrigin, sway},
    Motion{"SMGToSniper", 0.9f, false, false, kOrigin, dipRollingRight},
    Motion{"SniperToSMG", 0.9f, false, false, kOrigin, dipRollingLeft},
    Motion{"Standing_Fire_One_Shot", 0.4f, false, false, kOrigin, flinch, muzzleFlash, kFiringParts},
    Motion{"Hit_Reaction", 0.3f, false, false, kHeels, jolt, nullptr, kStruckParts},
    Motion{"Dead_2", kDeathSeconds, false, true, kHeels, fall, nullptr, kDyingParts},
    Motion{"Run_Forward_Weapon", 0.7f, true, false, kOrigin, bob},
    Motion{"door_open", 1.2f, false, true, kOrigin, sinkAway},
};

// How far into one run a motion is after `elapsed` seconds: nothing once a one-shot that does not hold its end
// is over.
std::optional<float> progress(const Motion& m, double elapsed) {
  double t = std::max(elapsed, 0.0);
  if (m.loops) {
    double runs = t / m.seconds;
    return static_cast<float>(runs - std::floor(runs));
  }
  if (t >= m.seconds) {
    if (!m.holdsEnd) return std::nullopt;
    return 1.0f;
  }
  return static_cast<float>(t / m.seconds);
}

// A pose turned about `pivot`: x -> R (x - pivot) + pivot + position.
MotionPose about(MotionPose o, Vec3 pivot) {
  o.position = o.position + pivot - o.rotation * pivot;
  return o;
}

std::optional<MotionPose> run(const Motion* m, double elapsed) {
  if (!m) return std::nullopt;
  std::optional<float> p = progress(*m, elapsed);
  if (!p) return std::nullopt;
  MotionPose o = m->pose(*p);
  o.flash = m->flash ? m->flash(static_cast<float>(std::max(elapsed, 0.0))) : 0.0f;
  return about(o, m->pivot);
}

// The motion a player runs and the seconds since it began, while one does.
struct Playing {
  const Motion* motion;
  double elapsed;
};
std::optional<Playing> playing(const Component& player, double now) {
  if (!player.enabled()) return std::nullopt;
  if (const auto* a = dynamic_cast<const Animation*>(&player)) {
    if (a->played().empty()) return std::nullopt;
    const Animation::Played& last = a->played().back();
    return Playing{findMotion(last.clip), now - last.time};
  }
  if (const auto* a = dynamic_cast<const Animator*>(&player)) {
    if (!a->playing()) return std::nullopt;
    return Playing{findMotion(a->controller), now - a->startedAtTime()};
  }
  return std::nullopt;
}

MotionPose then(const MotionPose& outer, const MotionPose& inner) {
  return {outer.position + outer.rotation * inner.position, outer.rotation * inner.rotation,
          std::max(outer.flash, inner.flash)};
}

// The inverse of trs(t, q, s) for a scale without zeros.
Mat4 inverseTrs(Vec3 t, Quat q, Vec3 s) {
  Quat r = inverse(q);
  auto linear = [&](Vec3 v) {
    Vec3 w = r * v;
    return Vec3{w.x / s.x, w.y / s.y, w.z / s.z};
  };
  Vec3 x = linear({1, 0, 0}), y = linear({0, 1, 0}), z = linear({0, 0, 1}), o = linear(-t);
  Mat4 m;
  m.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, o.x, o.y, o.z, 1};
  return m;
}

int depthOf(const GameObject& object) {
  int depth = 0;
  for (const GameObject* p = object.transform().parentObject(); p; p = p->transform().parentObject()) ++depth;
  return depth;
}

}  // namespace

const Motion* findMotion(std::string_view name) {
  for (const Motion& m : kMotions)
    if (m.name == name) return &m;
  return nullptr;
}

std::optional<MotionPose> motionOffset(const Component& player, double now) {
  std::optional<Playing> p = playing(player, now);
  return p ? run(p->motion, p->elapsed) : std::nullopt;
}

std::optional<MotionPose> partOffset(const Component& player, std::string_view path, double now) {
  std::optional<Playing> p = playing(player, now);
  if (!p || !p->motion) return std::nullopt;
  std::optional<float> at = progress(*p->motion, p->elapsed);
  if (!at) return std::nullopt;
  for (const PartMotion& part : p->motion->parts)
    if (part.path == path) return about(part.pose(*at), part.pivot);
  return std::nullopt;
}

std::optional<MotionPose> motionOffset(const GameObject& object, double now) {
  std::optional<MotionPose> pose;
  for (const auto& c : object.components()) {
    if (!dynamic_cast<const Animation*>(c.get()) && !dynamic_cast<const Animator*>(c.get())) continue;
    if (auto o = motionOffset(*c, now)) pose = pose ? then(*pose, *o) : *o;
  }
  return pose;
}

void FrameMotions::begin(const Scene& scene) { begin(scene, scene.engine().clock().time); }

void FrameMotions::begin(const Scene& scene, double now) {
  movers_.clear();
  moved_.clear();
  filter_.reset();
  for (const Component* player : motionPlayers()) {
    const GameObject& object = player->gameObject();
    if (&object.scene() != &scene || !object.activeInHierarchy()) continue;
    std::optional<MotionPose> pose = motionOffset(*player, now);
    if (!pose) continue;
    const Transform& t = object.transform();
    Vec3 s = t.lossyScale();
    if (std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) < 1e-6f) continue;  // drawn as nothing
    Vec3 at = t.position();
    Quat q = t.rotation();
    // World to world: back into the object's frame, offset there, and out again.
    Mat4 into = trs(at, q, s), outOf = inverseTrs(at, q, s);
    int depth = depthOf(object);
    movers_.push_back({&object, depth, into * trs(pose->position, pose->rotation, Vec3::one()) * outOf, pose->flash});
    // Its moving parts, each offset in the object's frame as it stands; the whole's correction then carries them.
    const Motion* motion = playing(*player, now)->motion;
    for (const PartMotion& part : motion->parts) {
      GameObject* partObject = object.transform().find(part.path).get();
      if (!partObject || !partObject->activeInHierarchy()) continue;
      std::optional<MotionPose> offset = partOffset(*player, part.path, now);
      movers_.push_back({partObject, depthOf(*partObject),
                         into * trs(offset->position, offset->rotation, Vec3::one()) * outOf, 0.0f});
    }
  }
  if (movers_.empty()) return;
  // Outer movers first, so that an inner one's correction applies inside the outer one's.
  std::stable_sort(movers_.begin(), movers_.end(), [](const Mover& a, const Mover& b) { return a.depth < b.depth; });
  for (const Mover& m : movers_) {
    stack_.assign(1, m.object);
    while (!stack_.empty()) {
      const GameObject* o = stack_.back();
      stack_.pop_back();
      moved_.push_back({o, m.correction, m.flash});
      filter_.set(slot(o));
      for (const GameObject* child : o->transform().children())
        if (child->activeInHierarchy()) stack_.push_back(child);
    }
  }
  // By address; an object under several movers keeps them outer first and takes their product.
  std::stable_sort(moved_.begin(), moved_.end(), [](const Moved& a, const Moved& b) { return a.object < b.object; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < moved_.size(); ++i) {
    if (kept > 0 && moved_[kept - 1].object == moved_[i].object) {
      moved_[kept - 1].correction = moved_[kept - 1].correction * moved_[i].correction;
      moved_[kept - 1].flash = std::max(moved_[kept - 1].flash, moved_[i].flash);
    } else
      moved_[kept++] = moved_[i];
  }
  moved_.resize(kept);
}

const FrameMotions::Moved* FrameMotions::findMoved(const GameObject* object) const {
  auto it = std::lower_bound(moved_.begin(), moved_.end(), object,
                             [](const Moved& m, const GameObject* o) { return m.object < o; });
  return it != moved_.end() && it->object == object ? &*it : nullptr;
}

const Mat4* FrameMotions::find(const GameObject* object) const {
  const Moved* m = findMoved(object);
  return m ? &m->correction : nullptr;
}

}  // namespace bs::render
