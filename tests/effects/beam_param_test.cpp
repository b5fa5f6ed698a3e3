// The beam record: what SetBeamParam copies, and how records below a spawned root follow the shooter's values.
#include "effects/beam_param.h"
#include "effects_fixture.h"

namespace bs {
namespace {

using test::EffectsTest;

class BeamParamTest : public EffectsTest {};

BeamParam shooterLook() {
  BeamParam p;
  p.BeamColor = {0.2f, 0.4f, 0.6f, 0.8f};
  p.AnimationSpd = 0.25f;
  p.Scale = 3;
  p.MaxLength = 12;
  p.bEnd = true;
  p.bGero = true;
  return p;
}

void expectLook(const BeamParam& p, const BeamParam& want) {
  EXPECT_EQ(p.BeamColor, want.BeamColor);
  EXPECT_EQ(p.AnimationSpd, want.AnimationSpd);
  EXPECT_EQ(p.Scale, want.Scale);
  EXPECT_EQ(p.MaxLength, want.MaxLength);
}

TEST_F(BeamParamTest, SetBeamParamCopiesTheLookAndLeavesBothFlags) {
  BeamParam target;
  target.bGero = true;  // a continuous-beam template keeps its flag; a fresh beam is not ending
  target.SetBeamParam(shooterLook());
  expectLook(target, shooterLook());
  EXPECT_FALSE(target.bEnd);
  EXPECT_TRUE(target.bGero);
}

TEST_F(BeamParamTest, RecordsBelowASpawnedRootEndUpWithTheShootersValues) {
  GameObject& tmpl = templateObject("Beam");
  tmpl.add<BeamParam>();
  GameObject& tmplChild = templateObject("Hit", &tmpl);
  tmplChild.add<BeamParam>();
  tmplChild.get<BeamParam>()->bGero = true;

  GameObject& beam = scene().instantiate(tmpl, {}, Quat::identity());
  beam.get<BeamParam>()->SetBeamParam(shooterLook());  // the shooter, right after spawning
  step();

  expectLook(*beam.get<BeamParam>(), shooterLook());
  GameObject& child = *beam.transform().find("Hit");
  expectLook(*child.get<BeamParam>(), shooterLook());
  EXPECT_TRUE(child.get<BeamParam>()->bGero) << "flags are not copied";
  EXPECT_FALSE(child.get<BeamParam>()->bEnd);
}

TEST_F(BeamParamTest, ARecordOnTheRootKeepsItsOwnValues) {
  GameObject& root = object("Shooter");
  root.add<BeamParam>().SetBeamParam(shooterLook());
  step();
  expectLook(*root.get<BeamParam>(), shooterLook());
}

}  // namespace
}  // namespace bs
