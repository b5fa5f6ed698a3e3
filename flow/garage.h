#pragma once
// The garage: the cash, five weapon pages to flip through, weapons 1 to 4 for sale, and the choice of the weapon
// (and its fire controls) for the next mission. garageweapon makes a displayed weapon move now and then.
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class Garage : public Component {
 public:
  Ref<GameObject> loading;     // the loading overlay
  Ref<Text> cash;              // shows "grandtotal"
  Array<Ref<GameObject>> gun;  // the five weapon displays
  Ref<GameObject> info;        // the not-enough-cash popup
  Array<Ref<GameObject>> spec;         // the five weapon pages; one is shown at a time
  Array<Ref<GameObject>> left, right;  // the arrows of each page, shown with it
  Array<Ref<GameObject>> buy;          // the buy buttons of slots 1 to 4
  Ref<Button> select2, select3, select4, select5;  // select slots 1 to 4, locked by the scene until owned
  Array<Ref<Text>> price;             // the price line of each page, 0 to 4: the price while for sale, then "OWNED"
  Array<Ref<GameObject>> equipped;    // the mark of each page, 0 to 4: shown on the weapon "gunnumber" names
  Ref<GameObject> freeCash;           // the free-cash button, shown only where an ad service is there to pay for it

  // Slots 1 to 4: their price and select button.
  struct Slot {
    int32_t price;
    Ref<Button> Garage::*select;
  };
  static const Slot kSlots[5];  // element 0, the free weapon, is not for sale
  // What slot k's page says about its price: "PRICE 5000" from the table while it is for sale, "OWNED" after.
  static std::string priceLine(int k, bool owned);
  static constexpr float kLoadingSeconds = 4.0f;
  static constexpr int32_t kFreeCash = 500;

  void start() override;
  void update() override;

  void right1() { pageForward(1); }
  void right2() { pageForward(2); }
  void right3() { pageForward(3); }
  void right4() { pageForward(4); }
  void left1() { pageBack(1); }
  void left2() { pageBack(2); }
  void left3() { pageBack(3); }
  void left4() { pageBack(4); }
  void purchase1() { purchase(1); }
  void purchase2() { purchase(2); }
  void purchase3() { purchase(3); }
  void purchase4() { purchase(4); }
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
