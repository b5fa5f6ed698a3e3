#pragma once
// A line through `positionCount` points, its width and colour blended from start to end.
#include <vector>

#include "platform/render/renderer.h"

namespace bs {

class LineRenderer : public Renderer {
 public:
  int32_t positionCount = 2;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  // Points in world space, or else in the object's own space.
  bool useWorldSpace = true;

  // An index outside 0 .. positionCount - 1 ends the callback, like any missing piece.
  void setPosition(int32_t index, Vec3 point);
  Vec3 position(int32_t index) const;
  void setWidth(float width) { startWidth = endWidth = width; }
  void setColor(Color color) { startColor = endColor = color; }

  static void describe(TypeBuilder<LineRenderer>& t) {
    describeRenderer(t);
    t.field("positionCount", &LineRenderer::positionCount)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace);
  }

 private:
  void check(int32_t index) const;
  std::vector<Vec3> points_;  // grows to positionCount on the first write; unwritten points are at the origin
};

}  // namespace bs
