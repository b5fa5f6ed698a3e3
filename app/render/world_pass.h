#pragma once
// The 3D picture of a scene from its main camera: lit primitives and meshes, then line renderers, particles,
// sprites and light glows blended over them. Without a camera only the background is drawn.
//
// Solid shapes are drawn nearest first, so that what they hide costs no shading; round shapes far enough away to
// be a few pixels across are drawn from coarser meshes (see kShapeDetails).
#include <cstdint>
#include <array>
#include <map>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "app/render/effect_pass.h"
#include "app/render/lit_pass.h"
#include "app/render/motion.h"
#include "app/render/particle_visuals.h"
#include "app/render/sky_pass.h"
#include "app/render/tracers.h"
#include "platform/input/controls.h"
#include "platform/render/camera.h"

namespace bs {
class LineRenderer;
class MeshRenderer;
class SpriteRenderer;
class Light;
class PrimitiveRenderer;
class Tracer;
class ModelView;
struct Rect;
}  // namespace bs

namespace bs::render {

// The colour behind menus, which have no camera.
inline constexpr Color kMenuBackground{0.06f, 0.07f, 0.09f, 1.0f};

// Frames a shape must be drawn in the same place before it counts as holding still, for the sun's kept picture of
// the shapes that do (a body the physics moves at its own steps stands still in the frames between them).
inline constexpr int kStillFrames = 30;

// How much the picture costs: the sun's shadows (the phone build turns them off by itself when frames run late,
// before it draws fewer pixels; see app/web/render_scale.h).
struct GraphicsQuality {
  bool shadows = true;
};
// The picture the player chose on the options panel (the phone build may draw a cheaper one still).
inline GraphicsQuality qualityOf(const ControlSettings& controls) { return {controls.graphics == Graphics::High}; }

struct WorldStats {
  int primitives = 0, meshes = 0, lines = 0, particles = 0, sprites = 0, lights = 0;
};

class WorldPass {
 public:
  bool init(std::string* error);
  ~WorldPass();
  // Clears the picture to the camera's background and draws the scene. `dt` advances the particles.
  void draw(const Scene& scene, int width, int height, float dt);
  // The shapes under `root` as `view` shows them, in `viewport` (window pixels up from the bottom left), over what
  // the picture already holds there: a model on a UI element.
  void drawModel(const GameObject& root, const ModelView& view, const Rect& viewport);
  const WorldStats& stats() const { return stats_; }
  void setQuality(const GraphicsQuality& q) { quality_ = q; }
  const GraphicsQuality& quality() const { return quality_; }

 private:
  struct Frame;
  // The shapes of one mesh drawn the same way, in one call.
  struct Batch {
    const GpuMesh* mesh = nullptr;
    bool mirrored = false;  // a negative scale turns the faces the other way round
    bool blended = false;   // see-through: drawn after everything solid
    bool wide = false;      // big enough to need its fog per pixel
    Surface surface = kPlainSurface;
    float nearest = 0;      // the squared distance from the eye to the nearest of them
    std::vector<LitInstance> instances;
  };
  // How finely a round shape is drawn: 0 the finest.
  static constexpr int kDetails = kShapeDetailCount;
  int detailFor(Vec3 centre, float radius, const Frame& f) const;
  void collect(GameObject& object, Frame& f, float dt);
  void addPrimitive(const PrimitiveRenderer& p, Frame& f);
  void addShape(const GpuMesh& mesh, bool mirrored, bool blended, Surface surface, const LitInstance& instance);
  void drawShapes(const Frame& f);
  void drawShadowMap(Frame& f);
  void addMesh(const MeshRenderer& r, Frame& f);
  void addLine(const LineRenderer& line);
  void addSprite(const SpriteRenderer& s, Frame& f);
  void addLight(const Light& l, Frame& f);
  void addTracer(const Tracer& t, double now);
  GpuMesh& capsule(float heightOverDiameter, int detail);
  GpuMesh& bevelledBox(Vec3 proportions);
  // The mesh a shape's shadow is drawn with: a bevelled box's plain box, any other its own.
  const GpuMesh& casterOf(const GpuMesh& mesh) const;
  GpuMesh& scratchMesh(std::size_t index);

  LitPass lit_;
  SkyPass sky_;
  EffectPass effects_;
  ParticleVisuals particles_;
  TracerVisuals tracers_;
  FrameMotions motions_;  // clips drawn as motions of the shapes under their objects
  GpuMesh box_, sphere_[kDetails], cylinder_[kDetails];
  std::map<std::pair<int, int>, GpuMesh> capsules_;  // by proportions and detail
  std::map<std::array<int, 3>, GpuMesh> bevels_;      // by proportions: each edge 1 or 4 times the shortest
  std::vector<Batch> batches_;                       // kept from frame to frame, so their storage is reused
  std::vector<GpuMesh> scratch_;  // run-time meshes, uploaded anew every frame (effects bend them every frame)
  // The sun's shadow casters of each batch this frame, split into those that hold still and those that move; where
  // each shape was drawn this frame and the one before, and for how long; what the kept picture of the still
  // ones holds.
  std::vector<std::vector<LitInstance>> still_, moving_;
  struct Pose {
    Mat4 model;
    int unmoved = 0;  // frames drawn there before this one
  };
  std::unordered_map<uint64_t, Pose> poses_, lastPoses_;
  uint64_t stillHeld_ = 0;
  WorldStats stats_;
  GraphicsQuality quality_;
};

}  // namespace bs::render
