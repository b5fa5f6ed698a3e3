#pragma once
// A garage page's line about its weapon: how many of its projectiles down a soldier, worked out from the damage
// table, so that the page cannot say something the fight does not do.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class WeaponStats : public Component {
 public:
  std::string bullet;  // the tag of the weapon's projectile ("Bullet" .. "Bullet5")
  std::string note;    // what else the page says about the weapon

  // "4 hits to down a soldier - fast bursts"; a tag without damage downs no one.
  static std::string line(const std::string& bullet, const std::string& note);
  void start() override { get<Text>()->text = line(bullet, note); }

  static void describe(TypeBuilder<WeaponStats>& t) {
    t.field("bullet", &WeaponStats::bullet).field("note", &WeaponStats::note);
  }
};

}  // namespace bs
