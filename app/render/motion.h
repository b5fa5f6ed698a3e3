#pragma once
// Animation clips drawn as simple motions. A clip an object's Animation played (or the controller its Animator
// plays) names a row of the motion table: how long it runs, whether it loops or holds its end pose, and the
// offset of the object's own frame at each point of its progress. Motions exist only in the picture: the game's
// transforms never move, so play without a window is the same with or without them.
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/render/mat4.h"
#include "platform/math/math.h"

namespace bs {
class Component;
class GameObject;
class Scene;
}  // namespace bs

namespace bs::render {

// An offset of an object's frame, in its own local units: turn by `rotation`, then shift by `position`.
struct MotionPose {
  Vec3 position{};
  Quat rotation{};
  float flash = 0;  // how bright a muzzle flash under the object burns, 0..1 (a shot's first instants)
};

// A part of the animated object that moves on top of the whole (a soldier's upper body bending at the hips): the
// child at `path` and everything under it, turned about `pivot`, both in the animated object's frame.
struct PartMotion {
  std::string_view path;  // a child's name, or a '/'-separated path of names; a missing part moves nothing
  Vec3 pivot;
  MotionPose (*pose)(float progress);
};

struct Motion {
  std::string_view name;  // the clip, or the Animator's controller
  float seconds;          // one run
  bool loops;             // starts again at its end (its pose at 1 is its pose at 0)
  bool holdsEnd;          // a one-shot that stays in its end pose (a death fall stays down)
  Vec3 pivot;             // the point it turns about, in the object's local frame
  MotionPose (*pose)(float progress);  // the offset at 0..1 of one run, about `pivot`
  float (*flash)(float seconds) = nullptr;  // a shot's muzzle flash by the time since the clip began
  std::span<const PartMotion> parts = {};   // parts that move within the whole as it moves
};

// The row for a clip or controller name; nullptr when the table has none (such a clip draws no motion).
const Motion* findMotion(std::string_view name);

// The offset of an object's picture at game time `now` (scaled seconds) from one player, an Animation (its latest
// play) or an Animator (once it plays); nothing when no motion runs. The pivot is folded into the position.
std::optional<MotionPose> motionOffset(const Component& player, double now);
// The offset of the part at `path` of the object `player` animates, within the whole, at game time `now`: nothing
// when no motion runs or the motion does not move that part.
std::optional<MotionPose> partOffset(const Component& player, std::string_view path, double now);
// The same for an object: its Animation's motion, then its Animator's.
std::optional<MotionPose> motionOffset(const GameObject& object, double now);

// The motions of one drawn frame: which objects are under a moving one, and how that moves their pictures.
class FrameMotions {
 public:
  // Finds the moving objects of `scene` at game time `now`.
  void begin(const Scene& scene, double now);
  // At the scene's game time, which stands still while play is paused.
  void begin(const Scene& scene);
  // `model`, the matrix that places a shape of `object` as the game has it, moved with every animated object
  // above it (the object itself included). Shapes outside every moving object cost one bit test.
  Mat4 apply(const GameObject& object, const Mat4& model) const {
    if (!filter_.test(slot(&object))) return model;
    const Mat4* correction = find(&object);
    return correction ? *correction * model : model;
  }
  bool empty() const { return moved_.empty(); }
  // How bright a muzzle flash of `object` burns: the brightest flash of the motions above it, 0 with none.
  float flash(const GameObject& object) const {
    if (!filter_.test(slot(&object))) return 0;
    const Moved* m = findMoved(&object);
    return m ? m->flash : 0;
  }

 private:
  static std::size_t slot(const GameObject* object) {
    auto bits = reinterpret_cast<std::uintptr_t>(object);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 52);  // 12 bits
  }
  const Mat4* find(const GameObject* object) const;
  struct Moved;
  const Moved* findMoved(const GameObject* object) const;

  struct Mover {
    const GameObject* object;
    int depth;
    Mat4 correction;  // world -> world: the object's frame offset by its motion
    float flash;
  };
  struct Moved {
    const GameObject* object;
    Mat4 correction;
    float flash;
  };
  std::vector<Mover> movers_;
  std::vector<const GameObject*> stack_;
  std::vector<Moved> moved_;  // every object under a mover with its world correction, by address
  std::bitset<4096> filter_;  // slots of the objects in `moved_`
};

}  // namespace bs::render
