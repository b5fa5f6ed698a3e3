#include "effects/register_effects_types.h"

#include <string>

#include "effects/animators.h"
#include "effects/beam_collision.h"
#include "effects/beam_line.h"
#include "effects/beam_param.h"
#include "effects/beam_wave.h"
#include "effects/create_my_line_mesh.h"
#include "effects/flash.h"
#include "effects/gero_beam.h"
#include "effects/gero_beam_hit.h"
#include "effects/get_color.h"
#include "effects/mouse_tgt.h"
#include "effects/scale_wiggle.h"
#include "effects/scene_master.h"
#include "effects/shot_particle_emitter.h"
#include "effects/shot_particle_scale.h"
#include "platform/scene/type_registry.h"

namespace bs {

void registerEffectsTypes(TypeRegistry& types) {
  // The record every beam visual reads.
  types.add<BeamParam>("BeamParam");

  // Muzzle streaks and the flash wiggle, which the continuous beam drives.
  types.add<ShotParticleEmitter>("ShotParticleEmitter");
  types.add<ShotParticle_Scale>("ShotParticle_Scale");
  types.add<ScaleWiggle>("ScaleWiggle");

  // Straight and continuous beams.
  types.add<BeamLine>("BeamLine");
  types.add<GeroBeam>("GeroBeam");
  types.add<GeroBeamHit>("GeroBeamHit");

  // Waves, their mesh, and the collision test of straight beams.
  types.add<BeamWave>("BeamWave");
  types.add<BM_WaveEffect>("BM_WaveEffect");
  types.add<Create_MyLineMesh>("Create_MyLineMesh");
  types.add<BeamCollision>("BeamCollision");

  // The colour adapters: one class, one row each.
  for (const ColorAdapterRow& row : kColorAdapters)
    types.add<GetColor>(std::string(row.name), [&row] { return std::make_unique<GetColor>(row); });

  // Small animators and the scene changer.
  types.add<Flash>("Flash");
  types.add<RandomRotate>("RandomRotate");
  types.add<roter3>("roter3");
  types.add<LookAt>("LookAt");
  types.add<MouseTgt>("MouseTgt");
  types.add<Runanim>("Runanim");
  types.add<AutoDestroy>("AutoDestroy");
  types.add<SceneMaster>("SceneMaster");
  types.add<csAnimationPlay>("csAnimationPlay");
  types.add<ShooterRotate>("ShooterRotate");
}

}  // namespace bs
