// The effect templates that ship with the game, loaded from content and fired as the shooters fire them.
#include "app/type_list.h"
#include "effects/beam_param.h"
#include "effects/beam_wave.h"
#include "effects/gero_beam_hit.h"
#include "effects_fixture.h"
#include "platform/content/content.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace bs {
namespace {

class ShippedTemplates : public test::EffectsTest {
 protected:
  void SetUp() override {
    savedLayers = layerNames();
    registerAllTypes(engine.types());
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();  // the project's layers: "NoBeamHit" among them
    EffectsTest::SetUp();
  }
  void TearDown() override {
    EffectsTest::TearDown();
    engine.newScene("Empty");
    layerNames() = savedLayers;
  }

  // A copy of the template, as a shooter spawns it, with the shooter's look.
  GameObject& fire(const std::string& name, const BeamParam& look) {
    std::string why;
    GameObject* root = content->templates().forReference(name, why);
    EXPECT_NE(root, nullptr) << why;
    GameObject& copy = scene().instantiate(*root, {}, Quat::identity());
    if (Ref<BeamParam> p = copy.get<BeamParam>()) p->SetBeamParam(look);
    return copy;
  }

  std::unique_ptr<content::Content> content;
  physics::LayerNames savedLayers;
};

BeamParam redLook() {
  BeamParam look;
  look.BeamColor = {1, 0, 0, 1};
  look.MaxLength = 32;
  return look;
}

TEST_F(ShippedTemplates, AStraightBeamStopsAtAWallWithAFlashInItsColourAndEndsItself) {
  wallAt(10);
  Ref<GameObject> shot = fire("beam_shot", redLook());
  step(6);  // the line reaches the wall in the fifth frame; the effect starts in the next
  GameObject* hit = findNamed("beam_hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->transform().position().z, 10, 1e-4f);
  EXPECT_EQ(hit->get<BeamParam>()->BeamColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(hit->transform().find("Flash")->get<SpriteRenderer>()->color, (Color{1, 0, 0, 1}));
  step(115);  // two seconds after its start in the first frame
  EXPECT_FALSE(shot.alive()) << "gone after two seconds";
  EXPECT_EQ(count("beam_hit"), 0);
}

TEST_F(ShippedTemplates, AContinuousBeamShowsItsMarkerAtAWallSpraysStreaksAndFadesOut) {
  wallAt(7.5f);
  GameObject& beam = fire("gero_beam", redLook());
  EXPECT_TRUE(beam.get<BeamParam>()->bGero) << "the shooters attach it to themselves";
  Ref<GameObject> alive = beam;
  step(12);
  EXPECT_NEAR(beam.get<Renderer>()->material().getFloat("_BeamLength"), 7.5f / 32, 1e-6f);
  GameObject& marker = *beam.transform().find("GeroBeamHit");
  EXPECT_TRUE(marker.transform().find("BeamFlash")->get<Renderer>()->enabled());
  EXPECT_GT(count("shot_streak"), 0);
  beam.get<BeamParam>()->bEnd = true;
  step(66 + 125);
  EXPECT_FALSE(alive.alive());
}

TEST_F(ShippedTemplates, AWaveIsARingOfTheLineMeshAndEndsInItsSixteenthFrame) {
  GameObject& wave = fire("beam_wave", redLook());
  wave.get<BeamWave>()->col = {1, 0, 0, 1};
  Ref<GameObject> alive = wave;
  step(15, 1.0f / 30);
  ASSERT_TRUE(alive.alive());
  const Mesh& ring = wave.get<MeshFilter>()->mesh();
  EXPECT_EQ(ring.name, "MyLineMesh");
  ASSERT_FALSE(ring.vertices.empty());
  float outer = wave.get<BM_WaveEffect>()->OutSize;
  EXPECT_NEAR(length(Vec3{ring.vertices[1].x, 0, ring.vertices[1].z}), outer, 1e-4f);
  EXPECT_EQ(wave.get<Renderer>()->material().getColor("_Color"), (Color{1, 0, 0, 1}));
  step(1, 1.0f / 30);
  EXPECT_FALSE(alive.alive());
}

}  // namespace
}  // namespace bs
