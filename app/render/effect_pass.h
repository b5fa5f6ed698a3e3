#pragma once
// Unlit, blended geometry built on the CPU every frame: line renderers as camera-facing ribbons, particles,
// sprites and light glows as camera-facing quads. One buffer for all of it, drawn a look at a time by a program
// that does only that look's work (a software rasteriser pays for every branch of a shader).
//
// Colours are blended premultiplied: an additive vertex adds its colour, an alpha vertex covers what lies behind.
// Additive colours add up the same in any order, so those between two alpha pieces are drawn together by look;
// alpha pieces keep their place.
#include <string>
#include <vector>

#include "app/render/gl.h"
#include "app/render/mat4.h"
#include "platform/math/math.h"

namespace bs::render {

enum class EffectLook : int {
  Solid = 0,  // the vertex colour
  Beam = 1,   // a bright core with a pattern scrolling along the ribbon, cut off past the beam's grown length
  Glow = 2,   // a round soft spot, brightest at the centre
  Soft = 3,   // the vertex colour, fading to nothing toward both long edges (across v)
};

struct RibbonStyle {
  EffectLook look = EffectLook::Solid;
  bool additive = true;
  float scroll = 0;       // the beam pattern's offset along the ribbon, in repeats
  float visible = 1.0f;   // the part of the ribbon drawn, 0..1 of its length (a beam's "_BeamLength")
};

class EffectPass {
 public:
  bool init(std::string* error);
  ~EffectPass();

  void begin(Vec3 eye, Vec3 cameraRight, Vec3 cameraUp);
  // A ribbon through the points facing the eye, each point with its own width and colour.
  void addRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths, const std::vector<Color>& colors,
                 const RibbonStyle& style);
  // A square of side `size` facing the camera.
  void addBillboard(Vec3 center, float size, Color color, EffectLook look, bool additive);
  // A triangle in world space, one colour; `uv` gives each corner's place across the piece (v 0..1 from edge to
  // edge, which the soft look fades by).
  void addTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, const RibbonStyle& style, const Vec2 (&uv)[3]);
  std::size_t vertexCount() const { return vertices_.size() / kFloats; }
  void flush(const Mat4& viewProjection);

 private:
  static constexpr int kFloats = 13;
  static constexpr int kLooks = 4;
  // Vertices [first, first + count) of one look, additive or not.
  struct Run {
    EffectLook look;
    bool additive;
    GLint first;
    GLsizei count;
  };
  void vertex(Vec3 p, float u, float v, Color c, const RibbonStyle& s);
  // Files the vertices added since the last call under their look.
  void endPiece(EffectLook look, bool additive);
  void order();

  GLuint programs_[kLooks] = {};
  GLint uViewProj_[kLooks] = {-1, -1, -1, -1};
  GLuint vao_ = 0, buffer_ = 0;
  Vec3 eye_, right_, up_;
  std::vector<float> vertices_;
  std::vector<Run> pieces_;     // in the order added
  std::vector<float> ordered_;  // the vertices in drawing order
  std::vector<Run> draws_;      // into `ordered_`
};

}  // namespace bs::render
