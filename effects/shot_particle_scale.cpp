/*
 * Redraws the line from the parent's current position, rotation and scale, so the streak keeps
 * following it while ageing.
 */
#include "effects/shot_particle_scale.h"

namespace bs {

void ShotParticle_Scale::start() {
  LR = get<LineRenderer>();
  time = 0;
  width = 1;
  length = 0;
  forwad = transform().forward();
  draw();
}

void ShotParticle_Scale::update() {
  draw();
  // Applied to the width already reduced, so thinning compounds: at time 0.5 a quarter of the
  // remainder goes, at 1 all of it.
  width = lerp(width, 0, time * time);
  length = length + 0.1125f;
  time = time + 0.05f;
}

void ShotParticle_Scale::draw() {
  const Transform& parent = transform().parent()->transform();
  Vec3 v = parent.rotation() * forwad;
  LR->setPosition(0, parent.position());
  LR->setPosition(1, parent.position() + (v * parent.localScale().z) * length);
  LR->setWidth(parent.localScale().x * width);
}

}  // namespace bs
