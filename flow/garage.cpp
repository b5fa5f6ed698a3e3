#include "flow/garage.h"

#include <string>

#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "flow/result_screens.h"
#include "platform/ads/ad_service.h"
#include "platform/anim/animation.h"

namespace bs {

const Garage::Slot Garage::kSlots[5] = {
    {0, nullptr},
    {5000, &Garage::select2},
    {8000, &Garage::select3},
    {10000, &Garage::select4},
    {13000, &Garage::select5},
};

void Garage::describe(TypeBuilder<Garage>& t) {
  t.field("loading", &Garage::loading)
      .field("cash", &Garage::cash)
      .field("gun", &Garage::gun)
      .field("info", &Garage::info)
      .field("spec", &Garage::spec)
      .field("left", &Garage::left)
      .field("right", &Garage::right)
      .field("buy", &Garage::buy)
      .field("select2", &Garage::select2)
      .field("select3", &Garage::select3)
      .field("select4", &Garage::select4)
      .field("select5", &Garage::select5)
      .field("price", &Garage::price)
      .field("equipped", &Garage::equipped)
      .field("freeCash", &Garage::freeCash);
  t.method("right1", &Garage::right1)
      .method("right2", &Garage::right2)
      .method("right3", &Garage::right3)
      .method("right4", &Garage::right4)
      .method("left1", &Garage::left1)
      .method("left2", &Garage::left2)
      .method("left3", &Garage::left3)
      .method("left4", &Garage::left4)
      .method("purchase1", &Garage::purchase1)
      .method("purchase2", &Garage::purchase2)
      .method("purchase3", &Garage::purchase3)
      .method("purchase4", &Garage::purchase4)
      .method("popupclose", &Garage::popupclose)
      .method("btn_start", &Garage::btn_start)
      .method("level_start", &Garage::level_start)
      .method("back", &Garage::back)
      .method("ShowAdd", &Garage::ShowAdd)
      .method("load", &Garage::load);
}

void Garage::start() {
  cash->text = std::to_string(store().readInt(keys::kGrandTotal));
  for (int k = keys::kFirstBoughtGun; k <= keys::kLastGun; ++k) {
    if (!gunOwned(store(), k)) continue;
    (this->*kSlots[k].select)->interactable = true;
    buy[k - 1]->setActive(false);
  }
  // What the pages add to that: no price on a weapon already owned, and a mark on the one the missions use.
  int32_t gunnumber = store().readInt(keys::kGunNumber);
  for (int k = 0; k <= keys::kLastGun; ++k) {
    showPrice(k);
    equipped[k]->setActive(k == gunnumber);
  }
  // Without an ad network the button would only hand out cash without end, and the shop would mean nothing.
  freeCash->setActive(ads().present());
}

std::string Garage::priceLine(int k, bool owned) {
  return owned ? "OWNED" : "PRICE " + std::to_string(kSlots[k].price);
}

void Garage::showPrice(int k) { price[k]->text = priceLine(k, gunOwned(store(), k)); }

void Garage::update() { cash->text = std::to_string(store().readInt(keys::kGrandTotal)); }

// Page k-1 goes and page k comes, each with its arrows. Which page shows is only which objects are active.
void Garage::pageForward(int k) {
  spec[k - 1]->setActive(false);
  spec[k]->setActive(true);
  left[k - 1]->setActive(false);
  left[k]->setActive(true);
  right[k - 1]->setActive(false);
  right[k]->setActive(true);
}

void Garage::pageBack(int k) {
  spec[k - 1]->setActive(true);
  spec[k]->setActive(false);
  left[k - 1]->setActive(true);
  left[k]->setActive(false);
  right[k - 1]->setActive(true);
  right[k]->setActive(false);
}

// Only the stored cash decides; the hidden buy button of an owned slot is what keeps it from being bought twice.
// The ownership is written first and the price taken last.
void Garage::purchase(int k) {
  int32_t cost = kSlots[k].price;
  if (store().readInt(keys::kGrandTotal) < cost) {
    showWeapons(false);
    info->setActive(true);
    return;
  }
  markGunBought(store(), k);
  (this->*kSlots[k].select)->interactable = true;
  buy[k - 1]->setActive(false);
  store().writeInt(keys::kGrandTotal, saturatingSub(store().readInt(keys::kGrandTotal), cost));
  showPrice(k);
}

void Garage::popupclose() {
  info->setActive(false);
  showWeapons(true);
}

void Garage::showWeapons(bool shown) {
  for (int i = 0; i < 5; ++i) gun[i]->setActive(shown);
}

// The select button calls this before level_start: the gameplay scene reads both when it starts.
void Garage::btn_start(int32_t z) { store().writeInt(keys::kBtn, z); }

void Garage::level_start(int32_t a) {
  store().writeInt(keys::kGunNumber, a);
  showWeapons(false);
  loading->setActive(true);
  invoke("load", kLoadingSeconds);
}

// Free cash at once. The completion screen's total goes up with it, so that a completion screen still writing it
// would keep the grant.
void Garage::ShowAdd() {
  store().writeInt(keys::kGrandTotal, saturatingAdd(store().readInt(keys::kGrandTotal), kFreeCash));
  Complete::totalsum = saturatingAdd(Complete::totalsum, kFreeCash);
}

void garageweapon::call() { weapon->get<Animation>()->play("Take 001"); }

}  // namespace bs
