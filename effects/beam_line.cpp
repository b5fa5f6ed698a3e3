#include "effects/beam_line.h"

namespace bs {

void BeamLine::start() {
  line = get<LineRenderer>();
  line->setColor(BeamColor);  // the only place the colour is applied
  NowAnm = 0;
  length_->NowLength = 0;
  length_->bStop = false;
  draw();
}

void BeamLine::update() {
  NowAnm = NowAnm + AnimationSpd;
  if (NowAnm > 1) destroy(gameObject());  // gone at the end of the frame; it still draws in this one
  draw();
}

void BeamLine::draw() {
  if (!length_->bStop) length_->NowLength = lerp(0, MaxLength, NowAnm);
  line->setWidth(lerp(StartSize, 0, NowAnm));
  line->setPosition(0, transform().position());
  line->setPosition(1, transform().position() + transform().forward() * length_->NowLength);
}

}  // namespace bs
