// The garage: cash on show, weapon pages to flip, every weapon but the first for its price, free cash, and the
// weapon choice that leads on to the mission selection. The garage built here has a page for every weapon of the
// table; the cases are the shipped weapons' (slots 1 to 4 at 5000, 8000, 10000 and 13000).
#include <optional>

#include "flow/garage.h"
#include "flow/progress_keys.h"
#include "flow_fixture.h"
#include "platform/anim/animation.h"

namespace bs::test {
namespace {

// A test gets a garage that is built but still asleep, so it can fill the store before open()
// wakes the screen. Tests that need several garages replace the store and call build() again,
// which also points garage at the new component; references taken from the previous screen must
// not be used after that.
class GarageTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    build();
  }
  void build() {
    freshScene();
    garage = &object("Garage").add<Garage>();
    garage->loading = objectRef("Loading", false);
    garage->cash = &label("Cash");
    garage->info = objectRef("NotEnoughCash", false);
    // gun, spec, left and right are indexed by slot, 0 included. Only page 0 and its two arrows
    // start active, while all weapon displays do, so paging and the popup's hiding can be told
    // apart.
    for (int i = 0; i < kWeaponCount; ++i) {
      garage->gun.push_back(objectRef("Gun" + std::to_string(i)));
      garage->spec.push_back(objectRef("Page" + std::to_string(i), i == 0));
      garage->left.push_back(objectRef("Left" + std::to_string(i), i == 0));
      garage->right.push_back(objectRef("Right" + std::to_string(i), i == 0));
    }
    // buy has no entry for slot 0, which is not for sale, so slot k is at buy[k - 1]. select is
    // indexed by k itself, and select[0] stays unset.
    for (int k = 1; k < kWeaponCount; ++k) garage->buy.push_back(objectRef("Buy" + std::to_string(k)));
    for (int k = 0; k < kWeaponCount; ++k) {
      garage->price.push_back(&label("Price" + std::to_string(k)));
      garage->equipped.push_back(objectRef("Equipped" + std::to_string(k), false));
    }
    for (int k = 1; k < kWeaponCount; ++k) garage->select[k] = &button("Select" + std::to_string(k), false);
    garage->freeCash = objectRef("FreeCash");
  }
  // play() wakes the garage and the step lets it start and run its first frame. Whatever should
  // count as owned or chosen on entry has to be in the store before this call.
  void open() {
    play();
    step();
  }
  // The slots for sale whose select button is interactable, and those whose buy button still shows.
  std::vector<int> selectable() const {
    std::vector<int> out;
    for (int k = 1; k < kWeaponCount; ++k)
      if (garage->select[k]->interactable) out.push_back(k);
    return out;
  }
  // Undoes the k - 1 shift of buy, so the result holds slot numbers and compares directly with
  // allForSale().
  std::vector<int> forSale() const {
    std::vector<int> out;
    for (int k = 1; k < kWeaponCount; ++k)
      if (garage->buy[k - 1]->activeSelf()) out.push_back(k);
    return out;
  }
  std::vector<bool> shown(const Array<Ref<GameObject>>& objects) const {
    std::vector<bool> out;
    for (const Ref<GameObject>& o : objects) out.push_back(o->activeSelf());
    return out;
  }
  std::vector<std::string> prices() const {
    std::vector<std::string> out;
    for (const Ref<Text>& t : garage->price) out.push_back(t->text);
    return out;
  }
  // The price lines of a garage where exactly `owned` of the slots for sale are bought: the page of an owned weapon
  // says so, the others their price.
  static std::vector<std::string> pricesWhenOwned(const std::vector<int>& owned) {
    // For owned {2, 4} the first five lines come out as OWNED, PRICE 5000, OWNED, PRICE 10000,
    // OWNED. Slot 0 is OWNED whatever the list holds.
    std::vector<std::string> out{"OWNED"};
    for (int k = 1; k < kWeaponCount; ++k) out.push_back("PRICE " + std::to_string(kWeapons[k].price));
    for (int k : owned) out[k] = "OWNED";
    return out;
  }
  // Of the pages (or their displays, arrows, marks), only page `k` shown.
  static std::vector<bool> only(int k) {
    std::vector<bool> out(kWeaponCount, false);
    // An index outside the table leaves every entry false, which is how only(-1) stands for
    // nothing marked.
    if (k >= 0 && k < kWeaponCount) out[k] = true;
    return out;
  }
  static std::vector<int> allForSale() {
    std::vector<int> out;
    for (int k = 1; k < kWeaponCount; ++k) out.push_back(k);
    return out;
  }
  Garage* garage = nullptr;
};

const std::vector<bool> kAllShown(kWeaponCount, true), kNoneShown(kWeaponCount, false);

TEST_F(GarageTest, AFreshStoreShowsNoCashAndOnlyTheFreeWeapon) {
  open();
  EXPECT_EQ(garage->cash->text, "0");
  EXPECT_EQ(selectable(), std::vector<int>{});
  EXPECT_EQ(forSale(), allForSale());
  // Opening must not write defaults into the store: missing cash is shown as 0 and stays missing.
  EXPECT_TRUE(store.values().empty());
}

TEST_F(GarageTest, SlotsOwnedAtTheStartAreSelectableAndNoLongerForSale) {
  store.writeInt("gun2", 2);
  store.writeInt("gun4", 4);
  store.writeInt("gun1", 3);  // not its own number: not bought
  store.writeInt(keys::kGrandTotal, 321);
  open();
  EXPECT_EQ(garage->cash->text, "321");
  EXPECT_EQ(selectable(), (std::vector<int>{2, 4}));
  // Taken from the table and not written out, so the check still holds when the table has more
  // weapons.
  std::vector<int> rest = allForSale();
  std::erase_if(rest, [](int k) { return k == 2 || k == 4; });
  EXPECT_EQ(forSale(), rest);
  EXPECT_EQ(prices(), pricesWhenOwned({2, 4})) << "no price on a weapon owned on entry";
}

// The price a page shows is the one a purchase takes: with exactly that much cash the weapon is bought and
// nothing is left, with one less it is not.
TEST_F(GarageTest, EachPageShowsThePriceAPurchaseTakes) {
  for (int k = 1; k < kWeaponCount; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    // Each slot gets a new store and garage, so the purchase made for the previous slot cannot
    // turn a price line into OWNED.
    store = MemoryStore();
    build();
    open();
    const std::string& line = garage->price[k]->text;
    // The test has to end here on any other text: substr(6) skips the six characters of the prefix
    // and would throw on the shorter OWNED.
    ASSERT_EQ(line.rfind("PRICE ", 0), 0u) << line;
    int32_t shownPrice = std::stoi(line.substr(6));
    // The cash is written after opening, so the purchase has to go by the store at the moment of
    // the press. For slot 1 that is 4999 here, which is refused, and 5000 below, which leaves 0.
    store.writeInt(keys::kGrandTotal, shownPrice - 1);
    press(*garage, "purchase" + std::to_string(k));
    EXPECT_EQ(forSale(), allForSale()) << "one short of the price buys nothing";
    press(*garage, "popupclose");
    store.writeInt(keys::kGrandTotal, shownPrice);
    press(*garage, "purchase" + std::to_string(k));
    EXPECT_EQ(store.readInt(keys::gunKey(k)), k);
    EXPECT_EQ(store.readInt(keys::kGrandTotal), 0);
  }
}

TEST_F(GarageTest, TheWeaponTheMissionsUseIsMarked) {
  // An absent key and a stored 0 are separate cases with the same result. kWeaponCount is the
  // first index past the table, so no mark belongs to it.
  const std::pair<std::optional<int32_t>, std::vector<bool>> cases[] = {
      {std::nullopt, only(0)},  // never chosen: the missions use weapon 0
      {0, only(0)},
      {3, only(3)},
      {4, only(4)},
      {kWeaponCount, only(-1)},  // no such weapon: nothing is marked
  };
  for (const auto& [gunnumber, marked] : cases) {
    SCOPED_TRACE(gunnumber ? std::to_string(*gunnumber) : "absent");
    store = MemoryStore();
    if (gunnumber) store.writeInt(keys::kGunNumber, *gunnumber);
    build();
    open();
    EXPECT_EQ(shown(garage->equipped), marked);
  }
}

// The owned slots are written to the store before the garage opens; the purchases are pressed
// afterwards. selectableAfter lists all slots owned at the end, old and new. popup tells whether
// the popup is up at the end, and while it is the weapon displays must be hidden.
struct PurchaseCase {
  const char* what;
  int32_t cash;
  std::vector<int> owned;      // before
  std::vector<int> purchases;  // in order
  int32_t cashAfter;
  std::vector<int> selectableAfter;
  bool popup;
};

TEST_F(GarageTest, PurchasesPayTheirPriceOrShowTheNotEnoughCashPopup) {
  // The prices of slots 1 to 4 are 5000, 8000, 10000 and 13000. 20000 - 13000 leaves 7000, too
  // little for the 10000 of slot 3, so slot 4 is kept and the popup stays up. 23000 - 8000 - 10000
  // leaves 5000, and all four together cost exactly 36000.
  const PurchaseCase cases[] = {
      {"4999 for slot 1", 4999, {}, {1}, 4999, {}, true},
      {"exactly 5000 for slot 1", 5000, {}, {1}, 0, {1}, false},
      {"20000: slot 4, then 7000 is short of slot 3", 20000, {}, {4, 3}, 7000, {4}, true},
      {"23000 buys slots 2 and 3", 23000, {}, {2, 3}, 5000, {2, 3}, false},
      {"every slot for 36000", 36000, {}, {1, 2, 3, 4}, 0, {1, 2, 3, 4}, false},
      {"an owned slot bought again is paid again", 10000, {3}, {3}, 0, {3}, false},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    store = MemoryStore();
    store.writeInt(keys::kGrandTotal, c.cash);
    for (int k : c.owned) store.writeInt(keys::gunKey(k), k);
    build();
    open();
    for (int k : c.purchases) press(*garage, "purchase" + std::to_string(k));
    // No frame runs between the presses and the checks down to the next step(), so they cover what
    // a purchase must change at once: cash, key, buttons, popup, displays and price lines.
    EXPECT_EQ(store.readInt(keys::kGrandTotal), c.cashAfter);
    EXPECT_EQ(selectable(), c.selectableAfter);
    for (int k = 1; k < kWeaponCount; ++k) {
      bool owned = std::find(c.selectableAfter.begin(), c.selectableAfter.end(), k) != c.selectableAfter.end();
      // The key of a bought slot holds the slot's own number; a key that was never written reads
      // as 0.
      EXPECT_EQ(store.readInt(keys::gunKey(k)), owned ? k : 0) << "gun" << k;
      EXPECT_EQ(garage->buy[k - 1]->activeSelf(), !owned) << "buy button of slot " << k;
    }
    EXPECT_EQ(garage->info->activeSelf(), c.popup);
    EXPECT_EQ(shown(garage->gun), c.popup ? kNoneShown : kAllShown);
    EXPECT_EQ(prices(), pricesWhenOwned(c.selectableAfter)) << "an owned weapon is no longer offered";
    step();
    EXPECT_EQ(garage->cash->text, std::to_string(c.cashAfter)) << "the label follows in the next frame";
  }
}

TEST_F(GarageTest, ClosingThePopupBringsTheWeaponsBack) {
  // 100 is far short of the 8000 for slot 2. Closing the popup may only restore the view: no cash
  // is taken and the weapon is not granted.
  store.writeInt(keys::kGrandTotal, 100);
  open();
  press(*garage, "purchase2");
  ASSERT_TRUE(garage->info->activeSelf());
  press(*garage, "popupclose");
  EXPECT_FALSE(garage->info->activeSelf());
  EXPECT_EQ(shown(garage->gun), kAllShown);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 100);
  EXPECT_EQ(store.readInt("gun2"), 0);
}

TEST_F(GarageTest, FreeCashThreeTimesFromNothingShowsFifteenHundredInTheNextFrame) {
  open();
  for (int i = 0; i < 3; ++i) press(*garage, "ShowAdd");
  // Each press adds 500 to the store and to Complete::totalsum alike, so the two must agree. The
  // label still says 0 because no frame has run since opening.
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 1500);
  EXPECT_EQ(Complete::totalsum, 1500);
  EXPECT_EQ(garage->cash->text, "0");
  step();
  EXPECT_EQ(garage->cash->text, "1500");
  EXPECT_EQ(interstitials, 0) << "the grant involves no video";
}

// Free cash stands for a video watched; with no ad network to show one, the button would only hand out cash without
// end, so it is not on show.
TEST_F(GarageTest, TheFreeCashButtonShowsOnlyWhereAnAdServiceIs) {
  open();
  EXPECT_TRUE(garage->freeCash->activeSelf()) << "an ad service is there";
  // A new garage is built once the service is gone, so this checks the choice made on opening, not
  // a change to a garage already open.
  setAds(nullptr);
  build();
  open();
  EXPECT_FALSE(garage->freeCash->activeSelf());
}

TEST_F(GarageTest, FreeCashStopsAtTheInt32Limit) {
  // 2147483500 + 500 would be 353 past the largest int32, so the sum is cut to 2147483647 instead
  // of wrapping to a negative amount.
  store.writeInt(keys::kGrandTotal, 2147483500);
  open();
  press(*garage, "ShowAdd");
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 2147483647);
}

TEST_F(GarageTest, PagingShowsOnePageWithItsArrows) {
  open();
  // rightN shows page N and leftN shows page N - 1, so these three presses go from page 0 to 1, to
  // 2 and back to 1. The loops below go on from there to the last page and then all the way down
  // to 0.
  press(*garage, "right1");
  press(*garage, "right2");
  press(*garage, "left2");
  EXPECT_EQ(shown(garage->spec), only(1));
  EXPECT_EQ(shown(garage->left), only(1));
  EXPECT_EQ(shown(garage->right), only(1));
  const int last = kWeaponCount - 1;
  for (int k = 2; k <= last; ++k) press(*garage, "right" + std::to_string(k));
  EXPECT_EQ(shown(garage->spec), only(last));
  for (int k = last; k >= 1; --k) press(*garage, "left" + std::to_string(k));
  EXPECT_EQ(shown(garage->spec), only(0));
  EXPECT_EQ(shown(garage->right), only(0));
  EXPECT_EQ(shown(garage->gun), kAllShown) << "paging leaves the weapon displays alone";
}

TEST_F(GarageTest, ChoosingAWeaponStoresItAndItsControlsAndLoadsTheMissionSelectionFourSecondsLater) {
  store.writeInt("gun3", 3);
  open();
  ASSERT_EQ(press(*garage, "btn_start", 3), PressResult::Ran);
  ASSERT_EQ(press(*garage, "level_start", 3), PressResult::Ran);
  EXPECT_EQ(store.readInt(keys::kBtn), 3);
  EXPECT_EQ(store.readInt(keys::kGunNumber), 3);
  EXPECT_EQ(shown(garage->gun), kNoneShown);
  EXPECT_TRUE(garage->loading->activeSelf());
  // Game times are sums of 1/64 s and so exact: 4 s are 256 frames. runUntilJustBefore runs 255 of
  // them without a load, and the next step lands on due itself, which is why the times can be
  // compared with ==.
  double due = now() + 4.0;
  runUntilJustBefore(due);
  EXPECT_TRUE(loads.empty());
  step();
  EXPECT_EQ(loads, (std::vector<Load>{{"LevelSelection", due}}));
}

TEST_F(GarageTest, BackGoesToTheMenuAtOnce) {
  open();
  press(*garage, "back");
  // The load is noted during this frame, so its time equals the clock's after the step.
  step();
  EXPECT_EQ(loads, (std::vector<Load>{{"MainMenu", now()}}));
}

TEST_F(GarageTest, APurchaseWithTooFewWeaponDisplaysEndsAfterHidingThoseThereAre) {
  // Three displays are left where the handler expects one per weapon. With 10 in cash the purchase
  // is refused; it hides those three, fails on the next and ends before showing the popup. The
  // count of one stopped callback also shows that opening with the short list stopped nothing.
  garage->gun.resize(3);
  store.writeInt(keys::kGrandTotal, 10);
  open();
  press(*garage, "purchase1");
  EXPECT_EQ(shown(garage->gun), std::vector<bool>(3, false));
  EXPECT_FALSE(garage->info->activeSelf()) << "the popup came after the missing display";
  EXPECT_EQ(engine.stoppedCallbacks(), 1u);
}

TEST_F(GarageTest, TheDisplayedWeaponPlaysItsClipAfterOneSecondThenEveryTwoAndAHalf) {
  GameObject& display = object("Display");
  Animation& animation = display.add<Animation>();
  object("Rhythm").add<garageweapon>().weapon = display;
  play();
  step();
  // The delays count from the first frame, in which the component starts, not from play().
  double startedAt = now();
  auto playsBy = [&](double t) {
    // The extra half frame lets the frame at t itself count: for t = 1.0 the run ends after 64
    // frames, at exactly 1 s, and for 0.99 after 63. Time only moves forward, so the calls below
    // have to come in rising order of t.
    runUntilJustBefore(startedAt + t + kDt / 2);
    return animation.playCount("Take 001");
  };
  EXPECT_EQ(playsBy(0.99), 0);
  EXPECT_EQ(playsBy(1.0), 1);
  EXPECT_EQ(playsBy(3.49), 1);
  EXPECT_EQ(playsBy(3.5), 2);
  EXPECT_EQ(playsBy(6.0), 3);
  EXPECT_EQ(animation.lastClip(), "Take 001");
}

}  // namespace
}  // namespace bs::test
