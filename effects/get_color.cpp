/*
 * Each function finds the record through rootBeamParam and copies values from it a single time, so
 * later changes to the record do not reach the visual.
 */
#include "effects/get_color.h"

#include "effects/beam_line.h"
#include "effects/beam_param.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace bs {

void tintBeamLine(GameObject& object) {
  Ref<BeamParam> p = rootBeamParam(object);
  if (!p) return;
  Ref<BeamLine> l = object.get<BeamLine>();
  l->BeamColor = p->BeamColor;
  // Replaces the line's own start size, while the light and particle versions multiply theirs.
  l->StartSize = p->Scale * 0.5f;
  l->AnimationSpd = p->AnimationSpd;
  l->MaxLength = p->MaxLength;
}

void tintFlash(GameObject& object) {
  Ref<BeamParam> p = rootBeamParam(object);
  Ref<SpriteRenderer> sprite = object.get<SpriteRenderer>();
  sprite->color = p->BeamColor;  // before the light: without a sprite the light stays as it is
  Ref<Light> light = object.get<Light>();
  light->color = p->BeamColor;
  // Builds on the range already there, so a second call would scale it again: 10 with Scale 0.5
  // gives 5, then 2.5.
  light->range = light->range * p->Scale;
}

void tintParticle(GameObject& object) {
  Ref<ParticleSystem> particles = object.get<ParticleSystem>();
  particles->startColor = rootBeamParam(object)->BeamColor;
  particles->startSize = particles->startSize * rootBeamParam(object)->Scale;
}

}  // namespace bs
