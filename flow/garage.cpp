#include "flow/garage.h"

#include <string>

#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "flow/result_screens.h"
#include "platform/ads/ad_service.h"
#include "platform/anim/animation.h"

namespace bs {

void Garage::describe(TypeBuilder<Garage>& t) {
  t.field("loading", &Garage::loading)
      .field("cash", &Garage::cash)
      .field("gun", &Garage::gun)
      .field("info", &Garage::info)
      .field("spec", &Garage::spec)
      .field("left", &Garage::left)
      .field("right", &Garage::right)
      .field("buy", &Garage::buy);
  for (int k = keys::kFirstBoughtGun; k < kWeaponCount; ++k) t.element(kWeapons[k].select, &Garage::select, k);
  t.field("price", &Garage::price).field("equipped", &Garage::equipped).field("freeCash", &Garage::freeCash);
  // Page k - 1 to page k and back.
  for (int k = 1; k < kWeaponCount; ++k) {
    t.action("right" + std::to_string(k), [k](Garage& g) { g.pageForward(k); });
    t.action("left" + std::to_string(k), [k](Garage& g) { g.pageBack(k); });
  }
  for (int k = keys::kFirstBoughtGun; k < kWeaponCount; ++k)
    t.action(kWeapons[k].purchase, [k](Garage& g) { g.purchase(k); });
  t.method("popupclose", &Garage::popupclose)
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
    select[k]->interactable = true;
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
  return owned ? "OWNED" : "PRICE " + std::to_string(kWeapons[k].price);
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
  int32_t cost = kWeapons[k].price;
  if (store().readInt(keys::kGrandTotal) < cost) {
    showWeapons(false);
    info->setActive(true);
    return;
  }
  markGunBought(store(), k);
  select[k]->interactable = true;
  buy[k - 1]->setActive(false);
  store().writeInt(keys::kGrandTotal, saturatingSub(store().readInt(keys::kGrandTotal), cost));
  showPrice(k);
}

void Garage::popupclose() {
  info->setActive(false);
  showWeapons(true);
}

void Garage::showWeapons(bool shown) {
  for (int i = 0; i < kWeaponCount; ++i) gun[i]->setActive(shown);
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
