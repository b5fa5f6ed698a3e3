#pragma once
// Where the player goes next: the mission's own way on, as a list of legs the level generator writes beside the
// mission's route. A leg is one of three kinds, told by what it names:
//  - a point of the walk (a doorway's near or far side): done once the player's body comes within reach of it;
//  - a squad (its soldiers, woken or not): done once none of them stands, or once the way out shows;
//  - the way out (the goal): shown only once it shows, and never done; the player walks into it.
// The current leg is the first one not done. The HUD's objective mark points at it; where a wall stands between
// the player's eye and a point of the walk (a player who walked off along a wall after the doorway's near side),
// the mark points back at the last point of the walk in clear view instead, so it never leads through a wall.
// The objective's object comes after the player's in the scene, so it updates after the body has moved.
#include <string>
#include <vector>

#include "combat/enemy_shooter.h"
#include "missions/hud.h"
#include "platform/scene/game_object.h"

namespace bs {

class Objective : public Component {
 public:
  enum class Kind { Walk, Squad, WayOut };
  static constexpr float kReachedRadius = 1.5f;  // metres across the floor: a point of the walk is passed
  static constexpr float kReachedHeight = 2.5f;  // and up or down (steps, a higher floor)

  Ref<GameObject> player;  // the player's body
  Ref<GameObject> view;    // the player's head: what the mark's line of sight starts from
  Array<Ref<GameObject>> legs;
  Ref<Hud> hud;            // draws the mark; the objective updates after the player's body, and hands it on then

  void start() override;
  void update() override;

  // What the mark shows now: whether there is anything to show, the kind, and the point.
  bool shown() const { return shown_; }
  Kind kind() const { return kind_; }
  Vec3 target() const { return target_; }
  // The leg the mission is at, from 0 (for the tests and the bot's report).
  int current() const { return current_; }
  int legCount() const { return static_cast<int>(legs_.size()); }

  // The mark's words: what it points at and how far, in whole metres across the floor.
  static std::string label(Kind kind, float metres);

  static void describe(TypeBuilder<Objective>& t) {
    t.field("player", &Objective::player).field("view", &Objective::view).field("legs", &Objective::legs);
    t.field("hud", &Objective::hud);
  }

 private:
  struct Leg {
    Kind kind = Kind::Walk;
    Ref<GameObject> place;
    Vec3 point{};  // where a point of the walk or the way out stands (they never move)
    std::vector<Ref<EnemyMultiShooter>> soldiers;  // a squad's
    bool passed = false;  // a point of the walk, once reached, stays passed
  };
  bool done(const Leg& leg, bool wayOutShown) const;
  static bool reached(const Leg& leg, Vec3 body);
  // Whether leg `i`'s point is in clear view from the eye; looked at again once the eye has moved a little.
  bool inClearView(int i);
  Vec3 squadMiddle(const Leg& leg) const;
  void aim(bool wayOutShown);

  std::vector<Leg> legs_;
  struct Sight {
    Vec3 from{};
    bool clear = false;
    bool known = false;
  };
  std::vector<Sight> sight_;  // per leg, the last look from the eye
  static constexpr float kLookAgainAfter = 0.2f;  // metres the eye moves before a line of sight is cast again
  int current_ = 0;
  bool shown_ = false;
  Kind kind_ = Kind::Walk;
  Vec3 target_{};
};

}  // namespace bs
