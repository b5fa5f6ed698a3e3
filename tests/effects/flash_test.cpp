// The pop-and-shrink flash of hit effects.
#include "effects/flash.h"
#include "effects_fixture.h"

namespace bs {
namespace {

// Notes the scale and light its object shows at the end of each of its steps (it steps after the flash).
class Recorder : public Component {
 public:
  std::vector<float>* scales = nullptr;
  std::vector<float>* intensities = nullptr;
  void update() override {
    scales->push_back(transform().localScale().x);
    if (Ref<Light> light = get<Light>()) intensities->push_back(light->intensity);
  }
};

class FlashTest : public test::EffectsTest, public ::testing::WithParamInterface<bool> {};

// With MaxSize 1 and AnimationSpd 0.1: up to the full size over four frames, down towards half of it over the
// next four, the whole pulled to 0 as the animation runs out in the tenth.
TEST_P(FlashTest, ShowsItsTenScalesAndEndsInTheTenth) {
  const bool withLight = GetParam();
  GameObject& o = object("Flash");
  o.transform().setLocalScale({5, 5, 5});
  if (withLight) o.add<Light>();
  o.add<Flash>();
  std::vector<float> scales, intensities;
  Recorder& r = o.add<Recorder>();
  r.scales = &scales;
  r.intensities = &intensities;
  Ref<GameObject> flash = o;
  step(9);
  EXPECT_TRUE(flash.alive());
  step();
  EXPECT_FALSE(flash.alive());
  step(2);
  const std::vector<float> expected{0, 0.225f, 0.4f, 0.525f, 0.6f, 0.4375f, 0.3f, 0.1875f, 0.1f, 0.05f};
  ASSERT_EQ(scales.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(scales[i], expected[i], 1e-6f) << "frame " << i + 1;
    if (withLight) {
      EXPECT_NEAR(intensities[i], expected[i] * 0.1f, 1e-7f) << "frame " << i + 1;
    }
  }
  EXPECT_EQ(intensities.size(), withLight ? expected.size() : 0u);
}

INSTANTIATE_TEST_SUITE_P(Lights, FlashTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "WithLight" : "WithoutLight"; });

}  // namespace
}  // namespace bs
