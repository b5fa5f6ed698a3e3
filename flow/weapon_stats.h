#pragma once
// A garage page's name and its line about the weapon, made from the weapon's row (combat/weapons.h): how many of its
// projectiles down a soldier and what else the row says of it, with the rate of a held fire button where the row's
// words speak of it. The page so cannot say something the fight does not do.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class WeaponStats : public Component {
 public:
  int32_t slot = 0;  // the weapon's row
  Ref<Text> name;    // the page's name label

  // "4 hits to down a soldier - fast bursts of 10 a second": the row's note, with "{rate}" standing for the shots
  // a second of a held fire button.
  static std::string line(int slot);
  // Shots a second of a held fire button, to the nearest whole shot.
  static int heldRate(int slot);
  void start() override;

  static void describe(TypeBuilder<WeaponStats>& t) {
    t.field("slot", &WeaponStats::slot).field("name", &WeaponStats::name);
  }
};

}  // namespace bs
