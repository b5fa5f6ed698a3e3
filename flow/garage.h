#pragma once
// The garage: the cash, a page per weapon to flip through, every weapon but the first for sale, and the choice of
// the weapon (and its fire controls) for the next mission. The weapons, their prices and the names of their
// buttons' handlers are the rows of combat/weapons.h. garageweapon makes a displayed weapon move now and then.
#include <array>
#include <string>

#include "combat/weapons.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class Garage : public Component {
 public:
  Ref<GameObject> loading;     // the loading overlay
  Ref<Text> cash;              // shows "grandtotal"
  Array<Ref<GameObject>> gun;  // the weapon displays, one a page
  Ref<GameObject> info;        // the not-enough-cash popup
  Array<Ref<GameObject>> spec;         // the weapon pages; one is shown at a time
  Array<Ref<GameObject>> left, right;  // the arrows of each page, shown with it
  Array<Ref<GameObject>> buy;          // the buy buttons of slots 1 and up
  // The select buttons of the weapons for sale, under their rows' names ("select2" for slot 1 ...), locked by the
  // scene until owned; element 0 stays empty: the free weapon's button is the scene's alone.
  std::array<Ref<Button>, kWeaponCount> select;
  Array<Ref<Text>> price;           // the price line of each page: the price while for sale, then "OWNED"
  Array<Ref<GameObject>> equipped;  // the mark of each page: shown on the weapon "gunnumber" names
  Ref<GameObject> freeCash;         // the free-cash button, shown only where an ad service is there to pay for it

  // What slot k's page says about its price: "PRICE 5000" from its row while it is for sale, "OWNED" after.
  static std::string priceLine(int k, bool owned);
  static constexpr float kLoadingSeconds = 4.0f;
  static constexpr int32_t kFreeCash = 500;

  void start() override;
  void update() override;

  // right1 .. and left1 .. turn the pages, purchase1 .. buy a slot: handlers named from the weapon table.
  void popupclose();
  void btn_start(int32_t z);
  void level_start(int32_t a);
  void back() { loadScene("MainMenu"); }
  void ShowAdd();

  static void describe(TypeBuilder<Garage>& t);

 private:
  void pageForward(int k);
  void pageBack(int k);
  void purchase(int k);
  void showWeapons(bool shown);
  void showPrice(int k);
  void load() { loadScene("LevelSelection"); }
};

class garageweapon : public Component {
 public:
  Ref<GameObject> weapon;  // a weapon display whose Animation has the clip "Take 001"

  static constexpr float kFirstSeconds = 1.0f;
  static constexpr float kPeriodSeconds = 2.5f;

  void start() override { invokeRepeating("call", kFirstSeconds, kPeriodSeconds); }

  static void describe(TypeBuilder<garageweapon>& t) {
    t.field("weapon", &garageweapon::weapon);
    t.method("call", &garageweapon::call);
  }

 private:
  void call();
};

}  // namespace bs
