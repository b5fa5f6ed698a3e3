#pragma once
// The look of a beam: a shooter carries one and copies it into every beam it spawns, and the beam's visuals read
// the one at the root of their hierarchy.
#include "platform/scene/game_object.h"

namespace bs {

class BeamParam : public Component {
 public:
  Color BeamColor{1, 1, 1, 1};
  float AnimationSpd = 0.1f;  // animation progress per frame
  float Scale = 1.0f;         // width and size factor
  float MaxLength = 32.0f;    // full beam length in world units
  bool bEnd = false;          // the shooter sets it to make a continuous beam fade out
  bool bGero = false;         // the shot is a continuous beam that the shooter attaches to itself

  // Takes the look of the root's record, so records below a spawned root follow the shooter's values.
  void start() override;
  // Copies the look; the two flags stay as they are.
  void SetBeamParam(const BeamParam& param);

  static void describe(TypeBuilder<BeamParam>& t) {
    t.field("BeamColor", &BeamParam::BeamColor)
        .field("AnimationSpd", &BeamParam::AnimationSpd)
        .field("Scale", &BeamParam::Scale)
        .field("MaxLength", &BeamParam::MaxLength)
        .field("bEnd", &BeamParam::bEnd)
        .field("bGero", &BeamParam::bGero);
  }
};

// The record on the root of `object`'s hierarchy, or an empty handle.
Ref<BeamParam> rootBeamParam(const GameObject& object);

}  // namespace bs
