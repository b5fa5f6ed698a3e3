// The colour adapters copy the root record's look into one visual of their own object when they start.
#include "effects/beam_line.h"
#include "effects/beam_param.h"
#include "effects/get_color.h"
#include "effects_fixture.h"
#include "effects/register_effects_types.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"

namespace bs {
namespace {

class ColorAdapterTest : public test::EffectsTest {
 protected:
  // A hit effect or beam root with a record, and the object below it that carries the visual.
  GameObject& under(Color colour, float scale) {
    GameObject& root = object("Root");
    BeamParam& p = root.add<BeamParam>();
    p.BeamColor = colour;
    p.Scale = scale;
    p.AnimationSpd = 0.25f;
    p.MaxLength = 7;
    return object("Visual", &root);
  }
  void SetUp() override {
    EffectsTest::SetUp();
    registerEffectsTypes(types);
  }
  void TearDown() override {
    EffectsTest::TearDown();
    engine.newScene("Empty");  // its components go while the registry they were made from is still here
  }
  // The member as content names it.
  GetColor& adapter(GameObject& o, const std::string& name) {
    const TypeInfo* type = types.find(name);
    EXPECT_NE(type, nullptr) << name;
    return static_cast<GetColor&>(o.attach(type->create(), type));
  }
  TypeRegistry types;  // outlives the components made from it
};

TEST_F(ColorAdapterTest, EachMemberIsRegisteredUnderItsOwnNameAndRow) {
  for (const ColorAdapterRow& row : kColorAdapters) {
    const TypeInfo* type = types.find(row.name);
    ASSERT_NE(type, nullptr) << row.name;
    auto made = type->create();
    EXPECT_EQ(&static_cast<GetColor&>(*made).row(), &row);
  }
}

TEST_F(ColorAdapterTest, ABeamLineTakesColourHalfTheScaleAsWidthSpeedAndLength) {
  GameObject& o = under({1, 0, 0, 1}, 2);
  o.add<LineRenderer>();
  adapter(o, "GetColor_BeamLine");  // before the line, so the line applies the colour when it starts
  BeamLine& line = o.add<BeamLine>();
  step();
  LineRenderer& drawn = *o.get<LineRenderer>();
  EXPECT_EQ(drawn.startColor, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(line.StartSize, 1.0f);               // Scale 2 x 0.5
  EXPECT_FLOAT_EQ(drawn.startWidth, 0.75f);            // a quarter of the way at speed 0.25
  EXPECT_FLOAT_EQ(line.GetNowLength(), 7 * 0.25f);     // of MaxLength 7
  Ref<GameObject> gone = o;
  step(3);
  EXPECT_TRUE(gone.alive()) << "progress 1 is not past the end";
  step();
  EXPECT_FALSE(gone.alive());
}

TEST_F(ColorAdapterTest, ALineThatStartsFirstKeepsItsOwnColourButFollowsTheRest) {
  GameObject& o = under({1, 0, 0, 1}, 2);
  o.add<LineRenderer>();
  BeamLine& line = o.add<BeamLine>();
  adapter(o, "GetColor_BeamLine");
  step();
  EXPECT_EQ(o.get<LineRenderer>()->startColor, Color::white());
  EXPECT_FLOAT_EQ(o.get<LineRenderer>()->startWidth, 0.75f);
  EXPECT_FLOAT_EQ(line.GetNowLength(), 7 * 0.25f);
}

TEST_F(ColorAdapterTest, ALineWithoutARecordKeepsItsDesignersValues) {
  GameObject& o = object("Line");
  o.add<LineRenderer>();
  adapter(o, "GetColor_BeamLine");
  BeamLine& line = o.add<BeamLine>();
  line.MaxLength = 3;
  step();
  EXPECT_FLOAT_EQ(line.StartSize, 1.0f);
  EXPECT_FLOAT_EQ(line.GetNowLength(), 0.3f);
}

TEST_F(ColorAdapterTest, AFlashTintsItsSpriteAndItsLightAndScalesTheLightsRange) {
  GameObject& o = under({0, 0, 1, 1}, 3);
  o.add<SpriteRenderer>();
  o.add<Light>().range = 4;
  adapter(o, "GetColor_Flash");
  step();
  EXPECT_EQ(o.get<SpriteRenderer>()->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(o.get<Light>()->color, (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(o.get<Light>()->range, 12.0f);
}

TEST_F(ColorAdapterTest, AFlashWithoutASpriteLeavesTheLightAsItIs) {
  GameObject& o = under({0, 0, 1, 1}, 3);
  o.add<Light>().range = 4;
  adapter(o, "GetColor_Flash");
  step();
  EXPECT_EQ(o.get<Light>()->color, Color::white());
  EXPECT_FLOAT_EQ(o.get<Light>()->range, 4.0f);
  expectedStops = 1;
}

TEST_F(ColorAdapterTest, ParticlesTakeTheColourAndTheirSizeIsMultipliedByTheScale) {
  GameObject& o = under({0, 1, 0, 1}, 0.5f);
  o.add<ParticleSystem>().startSize = 3;
  adapter(o, "GetColor_Particle");
  step();
  EXPECT_EQ(o.get<ParticleSystem>()->startColor, (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(o.get<ParticleSystem>()->startSize, 1.5f);
}

TEST_F(ColorAdapterTest, LaterChangesOfTheRecordDoNotReachTheVisual) {
  GameObject& o = under({0, 1, 0, 1}, 1);
  o.add<ParticleSystem>();
  adapter(o, "GetColor_Particle");
  step();
  o.transform().root().get<BeamParam>()->BeamColor = {1, 1, 0, 1};
  step();
  EXPECT_EQ(o.get<ParticleSystem>()->startColor, (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace bs
