/*
 * The start step stores each emitter's configured rate before silencing it, SetViewPat puts the
 * rates back, and update keeps the tint current whether or not the marker shows.
 */
#include "effects/gero_beam_hit.h"

#include "platform/render/renderer.h"

namespace bs {

void GeroBeamHit::start() {
  col = {1, 1, 1, 1};
  ParticleA = transform().find("GeroParticleA");
  ParticleB = transform().find("GeroParticleB");
  HitFlash = transform().find("BeamFlash");
  PatA = ParticleA->get<ParticleSystem>();
  // Must be read before the zeroing below, or SetViewPat would restore 0 and no particles would
  // appear.
  PatA_rate = PatA->emissionRate;
  PatA->emissionRate = 0;
  PatB = ParticleB->get<ParticleSystem>();
  PatB_rate = PatB->emissionRate;
  PatB->emissionRate = 0;
  HitFlash->get<Renderer>()->setEnabled(false);
}

void GeroBeamHit::update() {
  PatA->startColor = col;
  PatB->startColor = col;
  HitFlash->get<Renderer>()->material().setColor("_Color", col * 1.5f);
}

void GeroBeamHit::SetViewPat(bool b) {
  if (!b) return;
  PatA->emissionRate = PatA_rate;
  PatB->emissionRate = PatB_rate;
  HitFlash->get<Renderer>()->setEnabled(true);
}

}  // namespace bs
