// Templates: copies in scenes with their own overrides, templates inside templates, references to templates that
// spawn, and the loops that cannot be built.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/audio/audio_source.h"

namespace bs::test {
namespace {

// The relative references start at the template's root: "./Gun/Muzzle" is a grandchild, and
// "./Badge" is itself a copy of another template. Both must still be right in every copy made from
// this file.
constexpr const char* kEnemy = R"({
  "tag": "enemy",
  "transform": {"position": [0, 1, 0]},
  "components": [{"type": "Holder", "fields": {"title": "soldier", "count": 100, "target": "./Gun/Muzzle",
                                               "label": "./Badge", "bullet": {"template": "bullet"}}}],
  "children": [
    {"name": "Gun", "children": [
      {"name": "Muzzle", "components": [{"type": "AudioSource", "fields": {"clip": "shot", "volume": 1}}]}
    ]},
    {"template": "badge", "name": "Badge"},
    {"name": "Shield", "components": [{"type": "Image"}]}
  ]
})";
constexpr const char* kBadge = R"({"components": [{"type": "Text", "fields": {"text": "?"}}]})";
// The bullet names itself in a field. That is a reference and not a part, so building it ends,
// unlike the loop_a and loop_b pair further down.
constexpr const char* kBullet = R"({"tag": "enebullet", "components": [{"type": "Holder", "fields": {"bullet": {"template": "bullet"}}}]})";

class Templates : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    folder.write("templates/enemy.json", kEnemy);
    folder.write("templates/badge.json", kBadge);
    folder.write("templates/bullet.json", kBullet);
  }
};

TEST_F(Templates, EachCopyTakesItsOwnOverridesAndTheTemplateKeepsItsValues) {
  // An override key is a path below the copy, a #, then a component type and field:
  // "Gun/Muzzle#AudioSource.volume". An empty path means the copy's root, and "#active" without a
  // component sets the object itself.
  load(R"({"objects": [
    {"name": "Target"},
    {"template": "enemy", "name": "Enemy1", "transform": {"position": [5, 0, 0]},
     "overrides": {"#Holder.count": 40, "Gun/Muzzle#AudioSource.volume": 0.25, "Badge#Text.text": "A",
                   "Shield#active": false, "Shield#Image.enabled": false, "#Holder.items": ["/Target", "./Gun"]}},
    {"template": "enemy", "name": "Enemy2", "tag": "boss"}
  ]})");
  GameObject& e1 = at("/Enemy1");
  GameObject& e2 = at("/Enemy2");
  EXPECT_EQ(e1.get<Holder>()->count, 40);
  // Enemy2 has no overrides, so it shows that the 40 given to Enemy1 did not leak into the
  // template or the next copy.
  EXPECT_EQ(e2.get<Holder>()->count, 100);
  EXPECT_EQ(e1.get<Holder>()->title, "soldier") << "what is not overridden comes from the template";
  EXPECT_FLOAT_EQ(at("/Enemy1/Gun/Muzzle").get<AudioSource>()->volume, 0.25f);
  EXPECT_FLOAT_EQ(at("/Enemy2/Gun/Muzzle").get<AudioSource>()->volume, 1.0f);
  EXPECT_EQ(at("/Enemy1/Badge").get<Text>()->text, "A");
  EXPECT_EQ(at("/Enemy2/Badge").get<Text>()->text, "?");
  EXPECT_FALSE(at("/Enemy1/Shield").activeSelf());
  // The object's active state and the component's enabled state are separate, so each has its own
  // override and its own check.
  EXPECT_FALSE(at("/Enemy1/Shield").get<Image>()->enabled());
  EXPECT_TRUE(at("/Enemy2/Shield").activeSelf());
  ASSERT_EQ(e1.get<Holder>()->items.size(), 2);
  EXPECT_EQ(e1.get<Holder>()->items[0].get(), &at("/Target"));
  EXPECT_EQ(e1.get<Holder>()->items[1].get(), &at("/Enemy1/Gun")) << "relative to the overridden object";

  // The template's height of 1 is gone: the position is replaced as a whole and not added to [0,
  // 1, 0].
  EXPECT_EQ(e1.transform().localPosition(), (Vec3{5, 0, 0})) << "the copy's transform replaces the template's";
  EXPECT_EQ(e2.transform().localPosition(), (Vec3{0, 1, 0})) << "or the template's stays";
  EXPECT_EQ(e1.tag(), "enemy");
  EXPECT_EQ(e2.tag(), "boss");

  // Templates live in a scene of their own, each at the path made of its file name.
  GameObject* tmpl = engine.templates().find("/enemy").get();
  ASSERT_NE(tmpl, nullptr);
  // Checked after both copies were made and overridden, so a write that reached the template would
  // show here.
  EXPECT_EQ(tmpl->get<Holder>()->count, 100);
  EXPECT_EQ(tmpl->transform().find("Badge")->get<Text>()->text, "?");
}

TEST_F(Templates, ReferencesInsideACopyPointAtTheCopysOwnParts) {
  load(R"({"objects": [{"template": "enemy", "name": "E1"}, {"template": "enemy", "name": "E2"}]})");
  // The template's reference points at its own Muzzle; copying has to redirect it, or both enemies
  // would share one target.
  EXPECT_EQ(at("/E1").get<Holder>()->target.get(), &at("/E1/Gun/Muzzle"));
  EXPECT_EQ(at("/E2").get<Holder>()->target.get(), &at("/E2/Gun/Muzzle"));
  // The same must hold for a component reference, here to a part that comes from the nested badge
  // template.
  EXPECT_EQ(at("/E2").get<Holder>()->label.get(), at("/E2/Badge").get<Text>().get());
}

TEST_F(Templates, ACopyInsideAnObjectSitsUnderItsParent) {
  load(R"({"objects": [{"name": "Squad", "transform": {"position": [10, 0, 0]},
                        "children": [{"template": "enemy", "name": "Left"}]}]})");
  GameObject& left = at("/Squad/Left");
  EXPECT_EQ(left.transform().parentObject(), &at("/Squad"));
  // The parent's x of 10 plus the template's local position [0, 1, 0] gives (10, 1, 0), as the
  // parent has no rotation or scale.
  EXPECT_EQ(left.transform().position(), (Vec3{10, 1, 0}));
  // Squad is the single root, so the copy was not also left at the top level.
  EXPECT_EQ(engine.scene()->roots().size(), 1u);
}

TEST_F(Templates, ATemplateReferenceSpawnsCopiesThatReferToTheTemplateAgain) {
  load(R"({"objects": [{"template": "enemy", "name": "E"}]})");
  Holder& enemy = *at("/E").get<Holder>();
  // No bullet was placed in the scene, so loading the enemy must have made the template its field
  // names available.
  ASSERT_TRUE(enemy.bullet.alive());
  GameObject& shot = enemy.spawn(enemy.bullet, {0, 0, 5}, Quat::identity());
  EXPECT_EQ(shot.tag(), "enebullet");
  // The template sits in the templates scene, while the copy must belong to the running one.
  EXPECT_EQ(&shot.scene(), engine.scene());
  // Unlike an object reference within a copy, the self-reference is not redirected to the copy: it
  // stays on the template, so a spawned bullet that has since changed is not what gets spawned
  // next.
  EXPECT_EQ(shot.get<Holder>()->bullet.ref().get(), engine.templates().find("/bullet").get())
      << "a template may refer to itself";
}

TEST_F(Templates, ATemplateThatContainsItselfIsAnError) {
  folder.write("templates/loop_a.json", R"({"children": [{"template": "loop_b"}]})");
  folder.write("templates/loop_b.json", R"({"children": [{"template": "loop_a"}]})");
  std::string error = errorOf(R"({"objects": [{"template": "loop_a"}]})");
  // The loop closes in loop_b, so the error names that file and not the scene. Column 28 is the
  // opening quote of "loop_a", the value at fault.
  EXPECT_EQ(error, content::shownPath(folder.file("templates/loop_b.json")) +
                       ":1:28: /children/0/template: template \"loop_a\" would contain a copy of itself");
}

TEST_F(Templates, OverridesThatNameNothingAreErrors) {
  std::string noChild = errorOf(R"({"objects": [{"template": "enemy", "overrides": {"Gun/Barrel#AudioSource.volume": 1}}]})");
  // In a JSON pointer a slash inside a key is written ~1, so "Gun/Barrel" appears as Gun~1Barrel
  // there and unescaped in the message.
  EXPECT_NE(noChild.find(R"(/objects/0/overrides/Gun~1Barrel#AudioSource.volume: the copy of "enemy" has no child at "Gun/Barrel")"),
            std::string::npos)
      << noChild;
  // Here the path is right but the component is not: the AudioSource sits on Muzzle, one level
  // below Gun.
  std::string noComponent = errorOf(R"({"objects": [{"template": "enemy", "overrides": {"Gun#AudioSource.volume": 1}}]})");
  EXPECT_NE(noComponent.find(R"("Gun" in the copy has no AudioSource)"), std::string::npos) << noComponent;
  std::string noField = errorOf(R"({"objects": [{"template": "enemy", "overrides": {"#Holder.cont": 1}}]})");
  EXPECT_NE(noField.find(R"(Holder has no field "cont" (did you mean "count"?))"), std::string::npos) << noField;
  // Without the # the key cannot be split into an object and a field, so it is refused as a key
  // before any lookup.
  std::string badKey = errorOf(R"({"objects": [{"template": "enemy", "overrides": {"Holder.count": 1}}]})");
  EXPECT_NE(badKey.find(R"("Holder.count" is not an override)"), std::string::npos) << badKey;
}

TEST_F(Templates, LoadingEveryTemplateBuildsEachOnce) {
  content().templates().loadAll();
  EXPECT_EQ(content().templates().names(), (std::vector<std::string>{"badge", "bullet", "enemy"}));
  // The enemy uses badge and bullet too, yet each counts once: three files, three templates.
  EXPECT_EQ(content().templates().loadedCount(), 3u);
  // The object count shows what the loaded count cannot: a second loadAll() that built duplicates
  // would raise it.
  std::size_t objects = engine.templates().objectCount();
  content().templates().loadAll();
  EXPECT_EQ(engine.templates().objectCount(), objects);
}

}  // namespace
}  // namespace bs::test
