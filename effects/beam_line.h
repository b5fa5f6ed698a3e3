#pragma once
// A straight beam: it shoots out to MaxLength while thinning to nothing and ends itself when its animation is
// done. A collision test can stop it short at an obstacle.
#include <memory>

#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"

namespace bs {

// The length the line draws, shared with the collision test that stops it: the test goes on reading the last
// length after the line object is gone.
struct BeamLength {
  float NowLength = 0;
  bool bStop = false;  // StopLength has fixed the length

  float GetNowLength() const { return NowLength; }
  void StopLength(float length) {
    NowLength = length;
    bStop = true;
  }
};

// A reader's hold on a line's length, which outlives the line. Empty until it is taken from a line; touching it
// then ends the callback like any missing piece.
class BeamLengthRef {
 public:
  BeamLengthRef() = default;
  explicit BeamLengthRef(std::shared_ptr<BeamLength> length) : length_(std::move(length)) {}
  BeamLength* operator->() const {
    if (!length_) throwMissing("the length of a BeamLine");
    return length_.get();
  }

 private:
  std::shared_ptr<BeamLength> length_;
};

class BeamLine : public Component {
 public:
  // Set by designers, or from the root's BeamParam by GetColor_BeamLine.
  float MaxLength = 1.0f;
  float StartSize = 1.0f;     // line width when the animation starts
  float AnimationSpd = 0.1f;  // animation progress per frame
  Color BeamColor{1, 1, 1, 1};

  void start() override;
  void update() override;

  float GetNowLength() const { return length_->GetNowLength(); }
  // Fixes the length; the line goes on thinning and ageing as before.
  void StopLength(float length) { length_->StopLength(length); }
  BeamLengthRef sharedLength() const { return BeamLengthRef(length_.shared); }

  static void describe(TypeBuilder<BeamLine>& t) {
    t.field("MaxLength", &BeamLine::MaxLength)
        .field("StartSize", &BeamLine::StartSize)
        .field("AnimationSpd", &BeamLine::AnimationSpd)
        .field("BeamColor", &BeamLine::BeamColor);
  }

 private:
  void draw();

  // Each line has a length of its own: a spawned copy must not share the template's.
  struct OwnLength {
    std::shared_ptr<BeamLength> shared = std::make_shared<BeamLength>();
    OwnLength() = default;
    OwnLength(const OwnLength& other) : shared(std::make_shared<BeamLength>(*other.shared)) {}
    OwnLength& operator=(const OwnLength&) = delete;
    BeamLength* operator->() const { return shared.get(); }
  };

  float NowAnm = 0;  // animation progress, from 0 to just past 1
  Ref<LineRenderer> line;
  OwnLength length_;
};

}  // namespace bs
