// The weapons' table as the game ships it: the five weapons' tags, damage, prices and the names their buttons call,
// which content, the driver and players' stores already use, reachable under exactly those names.
#include <gtest/gtest.h>

#include "app/type_list.h"
#include "combat/shooting.h"
#include "flow/garage.h"
#include "platform/engine.h"

namespace bs::test {
namespace {

struct Shipped {
  const char* tag;
  int32_t damage;
  int32_t price;
  const char* fire;
  const char* select;
  const char* purchase;
};
constexpr Shipped kShipped[] = {
    {"Bullet", 20, 0, "Fire", nullptr, nullptr},
    {"Bullet2", 25, 5000, "fire2", "select2", "purchase1"},
    {"Bullet3", 50, 8000, "fire3", "select3", "purchase2"},
    {"Bullet4", 50, 10000, "fire4", "select4", "purchase3"},
    {"Bullet5", 100, 13000, "fire5", "select5", "purchase4"},
};

TEST(WeaponTable, TheFiveShippedWeaponsKeepTheirTagsDamagePricesAndHandlerNames) {
  ASSERT_GE(kWeaponCount, 5);
  Engine engine;
  registerAllTypes(engine.types());
  const TypeInfo& shooting = *engine.types().find("Shooting");
  const TypeInfo& garage = *engine.types().find("Garage");
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const Shipped& s = kShipped[k];
    const WeaponRow& w = kWeapons[k];
    EXPECT_EQ(w.tag, s.tag);
    EXPECT_EQ(w.damage, s.damage);
    EXPECT_EQ(damageOf(s.tag), s.damage);
    EXPECT_EQ(w.price, s.price);
    EXPECT_EQ(w.botPreference, k) << "the bot buys as it always has: the dearest it can afford";
    EXPECT_NE(shooting.method(s.fire), nullptr) << s.fire;
    EXPECT_EQ(weaponFiredBy(s.fire), &w);
    if (k == 0) continue;
    EXPECT_NE(garage.field(s.select), nullptr) << s.select;
    EXPECT_NE(garage.method(s.purchase), nullptr) << s.purchase;
    EXPECT_NE(garage.method("right" + std::to_string(k)), nullptr);
    EXPECT_NE(garage.method("left" + std::to_string(k)), nullptr);
  }
}

// No two rows share a fire handler or a projectile tag (a tag's damage would be the first row's), and every row's
// held fire repeats.
TEST(WeaponTable, EachRowsNamesAreItsOwn) {
  for (int k = 0; k < kWeaponCount; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    for (int other = k + 1; other < kWeaponCount; ++other) {
      EXPECT_NE(kWeapons[k].tag, kWeapons[other].tag);
      EXPECT_NE(std::string_view(kWeapons[k].fire), kWeapons[other].fire);
    }
    EXPECT_GT(kWeapons[k].cadence, 0.0f);
  }
}

}  // namespace
}  // namespace bs::test
