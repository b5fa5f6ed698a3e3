// Values and references set from content: plain values of every kind, object and component references by
// absolute and relative paths, lists of them, button bindings, and references to objects later in the file.
#include <gtest/gtest.h>

#include "content_fixture.h"

namespace bs::test {
namespace {

// One scene text holds a sample of each form a field may take, and the tests read the built
// objects back to check what each form became. The fixture loads it afresh for every test, so a
// button press or counter in one test can't affect another. The text and the expectations are
// coupled: renaming an object, reordering a list or moving a component here changes what several
// tests look up by path.
constexpr const char* kScene = R"({"objects": [
  {"name": "Holder", "tag": "enemy", "layer": "NoBeamHit", "active": true,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Holder", "fields": {
     "flag": true, "count": -7, "speed": 2.5, "title": "Alpha", "size": {"x": 3, "y": 4},
     "offset": [0.5, 0, -1], "turn": [0, 0, 0, 1], "tint": {"r": 1, "g": 0.5, "b": 0},
     "target": "/Canvas/Loading",
     "label": "./Label",
     "counter": "/Counter#Counter",
     "items": ["/Canvas", "./Label", null, "/Later"],
     "labels": ["./Label", "/Canvas/Title#Text"],
     "weights": [1, 0.25]
   }}],
   "children": [
     {"name": "Label", "components": [{"type": "Text", "fields": {"text": "hp"}}]},
     {"name": "Child", "components": [{"type": "Holder", "fields": {"target": "..", "items": ["../Label", "."]}}]}
   ]},
  {"name": "Canvas", "layer": 5, "components": [{"type": "Canvas"}],
   "children": [
     {"name": "Loading", "active": false, "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]},
     {"name": "Title", "components": [{"type": "Text"}, {"type": "Image", "enabled": false}]},
     {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
       {"target": "/Counter", "component": "Counter", "method": "hit"},
       {"target": "/Counter", "component": "Counter", "method": "pick", "arg": 12}
     ]}}]},
     {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false, "onClick": [
       {"target": "/Counter", "component": "Counter", "method": "hit"}
     ]}}]}
   ]},
  {"name": "Counter", "components": [{"type": "Counter"}]},
  {"name": "Later"}
]})";

class References : public ContentTest {
 protected:
  void SetUp() override {
    // This override replaces the base's set-up, so it has to be called by hand, and before load
    // uses what the base prepares.
    ContentTest::SetUp();
    load(kScene);
  }
};

TEST_F(References, ObjectPropertiesAndPlainValuesComeFromTheFile) {
  GameObject& h = at("/Holder");
  EXPECT_EQ(h.tag(), "enemy");
  // Holder gives its layer by name and Canvas by number; both end as a number, here 8 and 5.
  EXPECT_EQ(h.layer(), 8);
  EXPECT_EQ(at("/Canvas").layer(), 5);
  EXPECT_FALSE(at("/Canvas/Loading").activeSelf());
  EXPECT_EQ(h.transform().localPosition(), (Vec3{1, 2, 3}));
  // Three numbers for a rotation are Euler angles. The comparison is by the angle between the two
  // rotations, so float rounding in the conversion doesn't fail it.
  EXPECT_LT(angle(h.transform().localRotation(), Quat::euler(0, 90, 0)), 0.1f);
  EXPECT_EQ(h.transform().localScale(), (Vec3{2, 2, 2}));

  Holder& v = *h.get<Holder>();
  EXPECT_TRUE(v.flag);
  EXPECT_EQ(v.count, -7);
  EXPECT_FLOAT_EQ(v.speed, 2.5f);
  EXPECT_EQ(v.title, "Alpha");
  // A vector may be written as an object with x and y, as here, or as a plain array, as offset is.
  EXPECT_EQ(v.size, (Vec2{3, 4}));
  EXPECT_EQ(v.offset, (Vec3{0.5f, 0, -1}));
  // Four numbers are taken as the quaternion itself, in x, y, z, w order, so 0, 0, 0, 1 is no
  // rotation.
  EXPECT_EQ(v.turn, Quat::identity());
  EXPECT_EQ(v.tint, (Color{1, 0.5f, 0, 1})) << "alpha is 1 when left out";
  EXPECT_EQ(v.weights.items(), (std::vector<float>{1, 0.25f}));
  EXPECT_FALSE(at("/Canvas/Title").get<Image>()->enabled());
  EXPECT_EQ(at("/Canvas/Loading").get<Image>()->color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(References, AbsoluteAndRelativePathsNameTheirObjects) {
  Holder& v = *at("/Holder").get<Holder>();
  EXPECT_EQ(v.target.get(), &at("/Canvas/Loading"));
  EXPECT_EQ(v.label.get(), at("/Holder/Label").get<Text>().get()) << "./Label from the holder";
  Holder& child = *at("/Holder/Child").get<Holder>();
  EXPECT_EQ(child.target.get(), &at("/Holder")) << ".. is the parent";
  ASSERT_EQ(child.items.size(), 2);
  // "../Label" climbs from Child to Holder, then descends to Child's sibling.
  EXPECT_EQ(child.items[0].get(), &at("/Holder/Label"));
  EXPECT_EQ(child.items[1].get(), &at("/Holder/Child")) << ". is the object itself";
}

TEST_F(References, ComponentReferencesTakeTheFirstOfTheirTypeOrTheNamedOne) {
  Holder& v = *at("/Holder").get<Holder>();
  // In "/Counter#Counter" the part before # is the object's path and the part after it the
  // component's type.
  EXPECT_EQ(v.counter.get(), at("/Counter").get<Counter>().get());
  ASSERT_EQ(v.labels.size(), 2);
  EXPECT_EQ(v.labels[0].get(), at("/Holder/Label").get<Text>().get());
  EXPECT_EQ(v.labels[1].get(), at("/Canvas/Title").get<Text>().get());
}

TEST_F(References, ListsKeepTheirOrderTheirGapsAndObjectsLaterInTheFile) {
  Holder& v = *at("/Holder").get<Holder>();
  // The null counts towards the size, so later entries keep their index. The assertion stops the
  // test before a shorter list is indexed past its end.
  ASSERT_EQ(v.items.size(), 4);
  EXPECT_EQ(v.items[0].get(), &at("/Canvas"));
  EXPECT_EQ(v.items[1].get(), &at("/Holder/Label"));
  EXPECT_FALSE(v.items[2].alive()) << "null leaves the slot empty";
  EXPECT_EQ(v.items[3].get(), &at("/Later")) << "a reference may name an object further down the file";
}

TEST_F(References, ButtonBindingsCallTheirHandlersWithTheirArguments) {
  Counter& counter = *at("/Counter").get<Counter>();
  EXPECT_EQ(at("/Canvas/Play").get<Button>()->press(), PressResult::Ran);
  EXPECT_EQ(counter.hits, 1);
  // Play has two bindings and one press runs both: hit raises hits to 1, and pick receives the 12
  // from its "arg".
  EXPECT_EQ(counter.picks, (std::vector<int32_t>{12}));
  EXPECT_EQ(at("/Canvas/Locked").get<Button>()->press(), PressResult::NotInteractable);
  // Locked is bound to hit as well, so a press that got through would have made this 2.
  EXPECT_EQ(counter.hits, 1);
}

TEST_F(References, NothingStartsBeforeTheWholeSceneIsBuilt) {
  // Components wake and start when the engine takes the finished scene, so every reference is set by then.
  Holder& v = *at("/Holder").get<Holder>();
  EXPECT_TRUE(v.started());
  EXPECT_TRUE(v.laterSetAtStart);
  // Title isn't set inactive in the file, so it is the Image's own "enabled": false that holds it
  // back.
  EXPECT_FALSE(at("/Canvas/Title").get<Image>()->started()) << "a disabled component does not start";
}

}  // namespace
}  // namespace bs::test
