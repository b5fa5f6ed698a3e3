/*
 * Hands a beam's look down from the record at the root of its hierarchy.
 */
#include "effects/beam_param.h"

namespace bs {

Ref<BeamParam> rootBeamParam(const GameObject& object) { return object.transform().root().get<BeamParam>(); }

void BeamParam::start() {
  // Without a root record, its own values stay.
  if (Ref<BeamParam> root = rootBeamParam(gameObject())) SetBeamParam(*root);
}

void BeamParam::SetBeamParam(const BeamParam& param) {
  BeamColor = param.BeamColor;
  AnimationSpd = param.AnimationSpd;
  Scale = param.Scale;
  MaxLength = param.MaxLength;
}

}  // namespace bs
