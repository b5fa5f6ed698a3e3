// The shipped soldiers and guns as a player tells them apart: drawn alone, each soldier class has an outline of its
// own from the front, the side and between, and so has each gun on its garage page; every soldier holds his rifle in
// front of his chest, toward the player, not beside him. BS_SHOW_OUTLINES=1 prints how far apart each pair lies;
// BS_PICTURE_DIR=dir keeps the pictures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/type_list.h"
#include "picture.h"
#include "platform/content/content.h"
#include "platform/store/memory_store.h"

namespace bs::test {
namespace {

const char* const kSoldiers[] = {"soldier", "soldier3", "soldier4", "soldier5", "soldier6", "soldier7", "soldier8"};
const char* const kWeapons[] = {"weapon_pistol", "weapon_rifle", "weapon_shotgun", "weapon_sniper", "weapon_beam_smg"};
const char* const kGuns[] = {"gun_pistol", "gun_rifle", "gun_shotgun", "gun_sniper", "gun_beam_smg"};
// A soldier's rifle: the shape of his shooter's own object, and the parts of his model that make up the rest of it.
const char* const kRiflePartNames[] = {"Stock", "Grip", "RifleMagazine", "Handguard", "Barrel", "RifleSight"};

// Which pixels a model covers: those that differ from the same picture drawn without it.
using Mask = std::vector<bool>;
Mask covered(const Picture& with, const Picture& without) {
  Mask m(static_cast<std::size_t>(with.width * with.height));
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      Rgb a = with.at(x, y), b = without.at(x, y);
      m[static_cast<std::size_t>(y * with.width + x)] =
          std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 6;
    }
  return m;
}
std::size_t count(const Mask& m) { return static_cast<std::size_t>(std::count(m.begin(), m.end(), true)); }

// The share of the pixels either of two outlines covers that only one of them does.
double apart(const Mask& a, const Mask& b) {
  std::size_t either = 0, one = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  return either ? static_cast<double>(one) / static_cast<double>(either) : 0.0;
}

// An outline cut to the rectangle that holds it and laid on a grid of w × h cells, each covered when most of its
// pixels are: the outline as a page that frames every model to its rectangle shows it, whatever its size.
Mask framed(const Mask& m, int width, int height, int w, int h) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (m[static_cast<std::size_t>(y * width + x)]) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                                                      y1 = std::max(y1, y);
  Mask out(static_cast<std::size_t>(w * h));
  if (x1 < x0) return out;
  for (int cy = 0; cy < h; ++cy)
    for (int cx = 0; cx < w; ++cx) {
      int ax = x0 + (x1 - x0 + 1) * cx / w, bx = x0 + (x1 - x0 + 1) * (cx + 1) / w;
      int ay = y0 + (y1 - y0 + 1) * cy / h, by = y0 + (y1 - y0 + 1) * (cy + 1) / h;
      int in = 0, all = 0;
      for (int y = ay; y < std::max(by, ay + 1); ++y)
        for (int x = ax; x < std::max(bx, ax + 1); ++x) ++all, in += m[static_cast<std::size_t>(y * width + x)];
      out[static_cast<std::size_t>(cy * w + cx)] = 2 * in > all;
    }
  return out;
}

class ModelOutlines : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }
  // A fresh scene with the camera at `eye` looking along +z, and nothing else.
  void emptyScene(Vec3 eye) {
    engine.newScene("Picture");
    GameObject& o = scene().create("Main Camera");
    o.transform().setPosition(eye);
    camera = &o.add<Camera>();
  }
  GameObject& place(const std::string& name, Vec3 at, float yaw) {
    std::string why;
    GameObject* root = content->templates().forReference(name, why);
    if (!root) throw std::logic_error(why);
    return scene().instantiate(*root, at, Quat::axisAngle(Vec3::up(), yaw));
  }
  // The outline of template `name` standing at `at`, turned by `yaw`, drawn alone.
  Mask outline(const std::string& name, Vec3 eye, Vec3 at, float yaw, int width, int height) {
    emptyScene(eye);
    Picture without = draw(width, height);
    place(name, at, yaw);
    return covered(draw(width, height), without);
  }
  // Shows only the shapes of `model` that `keep` keeps.
  template <class Keep>
  static void showOnly(GameObject& model, Keep keep) {
    for (PrimitiveRenderer* p : model.getAll<PrimitiveRenderer>()) p->setEnabled(keep(*p));
    for (GameObject* child : model.transform().children()) showOnly(*child, keep);
  }

  static void paintChest(GameObject& model) {
    if (model.name() == "Torso") model.get<PrimitiveRenderer>()->color = {1, 0, 1, 1};
    for (GameObject* child : model.transform().children()) paintChest(*child);
  }

  MemoryStore store;
  std::unique_ptr<content::Content> content;
};

// Pairs of models whose outlines lie less than `least` apart, worded for the failure message.
std::string tooAlike(const std::vector<std::string>& names, const std::vector<Mask>& masks, double least,
                     double* smallest) {
  std::ostringstream alike;
  *smallest = 1;
  for (std::size_t i = 0; i < masks.size(); ++i)
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      double d = apart(masks[i], masks[j]);
      *smallest = std::min(*smallest, d);
      if (std::getenv("BS_SHOW_OUTLINES")) std::printf("%s %s %.3f\n", names[i].c_str(), names[j].c_str(), d);
      if (d < least) alike << names[i] << " and " << names[j] << " differ in " << d * 100 << "% of their outline; ";
    }
  return alike.str();
}

TEST_F(ModelOutlines, EachSoldierClassHasAnOutlineOfItsOwn) {
  // From 4 m: facing the camera, turned three quarters, and side on (his pack, his aerial, his coat's skirt).
  constexpr int kW = 240, kH = 240;
  std::vector<std::string> names;
  std::vector<Mask> masks;
  for (const char* name : kSoldiers) {
    Mask all;
    for (float yaw : {180.0f, 135.0f, 90.0f}) {
      Mask m = outline(name, {0, 1.1f, -4.0f}, {0, 0, 0}, yaw, kW, kH);
      EXPECT_GT(count(m), 500u) << name << " is drawn";
      all.insert(all.end(), m.begin(), m.end());
    }
    names.emplace_back(name);
    masks.push_back(all);
  }
  double smallest = 0;
  std::string alike = tooAlike(names, masks, 0.1, &smallest);
  EXPECT_TRUE(alike.empty()) << alike;
  RecordProperty("least_apart_percent", std::to_string(smallest * 100));
}

TEST_F(ModelOutlines, EverySoldierHoldsHisRifleInFrontOfHisChest) {
  // Facing the player 3 m away, the camera at the height of his gun: most of the rifle lies over his chest, and
  // there his chest is hidden behind it.
  constexpr int kW = 480, kH = 360;
  const Vec3 eye{0, 1.35f, -3.0f};
  auto isRifle = [](const PrimitiveRenderer& p) {
    const std::string& n = p.gameObject().name();
    return n == "Gun" ||
           std::find(std::begin(kRiflePartNames), std::end(kRiflePartNames), n) != std::end(kRiflePartNames);
  };
  for (const char* name : kSoldiers) {
    SCOPED_TRACE(name);
    emptyScene(eye);
    Picture sky = draw(kW, kH);
    GameObject& soldier = place(name, {0, 0, 0}, 180);
    // His chest painted a colour nothing else of his has, so that whatever hides it shows, dark on dark too.
    paintChest(soldier);
    Picture whole = draw(kW, kH);
    showOnly(soldier, isRifle);
    Picture rifleAlone = draw(kW, kH);
    showOnly(soldier, [](const PrimitiveRenderer& p) { return p.gameObject().name() == "Torso"; });
    Picture chestAlone = draw(kW, kH);
    Mask rifle = covered(rifleAlone, sky), chest = covered(chestAlone, sky);
    ASSERT_GT(count(rifle), 60u) << "the rifle is drawn";
    ASSERT_GT(count(chest), 1000u) << "the chest is drawn";
    std::size_t over = 0, showing = 0;
    for (std::size_t i = 0; i < rifle.size(); ++i) {
      if (!rifle[i] || !chest[i]) continue;
      ++over;
      int x = static_cast<int>(i) % kW, y = static_cast<int>(i) / kW;
      Rgb a = whole.at(x, y), b = chestAlone.at(x, y);
      showing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 12;
    }
    EXPECT_GE(over * 2, count(rifle)) << over << " of the rifle's " << count(rifle) << " pixels lie over his chest";
    // (The stock's end sits in his shoulder, behind it.)
    EXPECT_GE(showing * 5, over * 4) << "of those, the chest is hidden by the rifle (or the hands on it) in only "
                                     << showing;
  }
}

TEST_F(ModelOutlines, EachGunHasAnOutlineOfItsOwnOnItsPage) {
  // Side on, as its garage page turns it past, each framed to its own rectangle.
  constexpr int kW = 480, kH = 240, kCellsAcross = 48, kCellsDown = 24;
  std::vector<std::string> names;
  std::vector<Mask> masks;
  for (const char* name : kGuns) {
    Mask m = outline(name, {0, 0, -1.0f}, {-0.35f, 0, 0}, 90, kW, kH);
    EXPECT_GT(count(m), 1000u) << name << " is drawn";
    names.emplace_back(name);
    masks.push_back(framed(m, kW, kH, kCellsAcross, kCellsDown));
  }
  double smallest = 0;
  std::string alike = tooAlike(names, masks, 0.35, &smallest);
  EXPECT_TRUE(alike.empty()) << alike;
  RecordProperty("least_apart_percent", std::to_string(smallest * 100));
}

TEST_F(ModelOutlines, EachGunHasAnOutlineOfItsOwnInHand) {
  // As the player holds it: the weapon where the gameplay scenes put it under the camera (its template's own place).
  constexpr int kW = 320, kH = 180;
  std::vector<std::string> names;
  std::vector<Mask> masks;
  const Vec3 eye{0, 1.6f, 0};
  for (const char* weapon : kWeapons) {
    emptyScene(eye);
    Picture without = draw(kW, kH);
    GameObject& held = place(weapon, {0, 0, 0}, 0);
    held.transform().setParent(&camera->gameObject(), false);
    Mask m = covered(draw(kW, kH), without);
    EXPECT_GT(count(m), 100u) << weapon << " is drawn";
    names.emplace_back(weapon);
    masks.push_back(m);
  }
  double smallest = 0;
  std::string alike = tooAlike(names, masks, 0.3, &smallest);
  EXPECT_TRUE(alike.empty()) << alike;
}

}  // namespace
}  // namespace bs::test
