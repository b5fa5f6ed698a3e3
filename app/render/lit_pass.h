#pragma once
// Solid geometry lit by a sun, an ambient term and the scene's point lights, faceted: each triangle is lit by its
// face's normal, turned towards the eye, so any mesh lights the same from both sides. The sun and the ambient
// term are worked out once per face; a point light only on the shapes it reaches, per pixel; the fog per pixel on
// wide shapes, at the vertices of small ones (where it changes too little across a face to tell).
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/gl.h"
#include "app/render/mat4.h"
#include "app/render/shapes.h"
#include "app/render/surfaces.h"
#include "platform/math/math.h"

namespace bs::render {

inline constexpr int kMaxPointLights = 8;
// A point light whose brightest channel (times its intensity) is under this lights no surface: at most a few
// colour steps right beside it, where its own glow already shows it (a beam hit's spark flash). Each light a
// surface is reached by is worked out at every pixel of it, so those are left out.
inline constexpr float kFaintLight = 0.12f;

struct PointLight {
  Vec3 position;
  float range = 10;
  Color color = Color::white();  // already multiplied by the intensity
  bool reachesWide = true;       // false: it lights only shapes small enough for their fog at the corners
};

struct Lighting {
  Vec3 eye;
  Vec3 toSun = normalized(Vec3{-0.35f, 0.8f, -0.5f});
  Color sun{0.62f, 0.6f, 0.55f, 1};
  Color ambient{0.42f, 0.44f, 0.5f, 1};
  Color fill{0.13f, 0.13f, 0.15f, 1};  // from the viewer's side, on faces turned to the eye
  Color rim{0.2f, 0.23f, 0.26f, 1};    // on small shapes' faces edge-on to the eye
  Vec3 toViewer{0, 0, -1};             // against the camera's forward: which faces are turned to the eye
  Color fog{0.42f, 0.62f, 0.86f, 1};     // and the sky's colour at the horizon
  Color zenith{0.42f, 0.62f, 0.86f, 1};  // the sky's straight up
  float fogDensity = 0.004f;
  std::vector<PointLight> lights;  // the nearest kMaxPointLights are used
  // The sun's shadows: where the shadow map was drawn from (world to the map's clip cube), when it was.
  bool shadows = false;
  Mat4 sunViewProj;
};

// The square the sun's shadow map covers around the eye, in metres, and its texels a side.
inline constexpr float kShadowReach = 28.0f;
inline constexpr int kShadowMapSize = 1024;
// The square's centre moves in steps of this many texels (4 m): the shapes that hold still are drawn into the map
// again only when it moves, or when they change.
inline constexpr int kShadowStepTexels = 73;

struct LitInstance {
  Mat4 model;
  Color color;
  uint64_t id = 0;  // the component it draws, to tell from frame to frame whether it moved; 0 for none
};

// An indexed, faceted triangle mesh on the GPU; the shapes and run-time meshes are drawn from these.
struct GpuMesh {
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  float radius = 0;  // of the sphere about the origin that holds every vertex
  Vec3 extent;       // the half sizes of the box about the origin that does
};

class LitPass {
 public:
  bool init(std::string* error);
  ~LitPass();

  GpuMesh upload(const ShapeMesh& mesh);
  void update(GpuMesh& gpu, const ShapeMesh& mesh);
  void release(GpuMesh& mesh);

  void begin(const Mat4& viewProjection, const Lighting& lighting);
  // The sun's depth picture of the solid shapes, drawn with drawDepth before begin(), in two layers. The shapes
  // that hold still are drawn after beginStillShadows() into a picture of their own, which is kept; each frame
  // beginShadowMap() copies it into the map, then the shapes that move are drawn over it, and endShadowMap()
  // closes the map. When nothing still has changed, the still picture is not drawn again.
  void beginStillShadows(const Mat4& sunViewProj);
  void beginShadowMap(const Mat4& sunViewProj);
  void drawDepth(const GpuMesh& mesh, const std::vector<LitInstance>& instances);
  void endShadowMap();
  // Draws every instance of one mesh in one call, in the order given.
  void draw(const GpuMesh& mesh, const std::vector<LitInstance>& instances, bool fogPerPixel,
            Surface surface = kPlainSurface);

 private:
  // The lights of this frame (the indices into the uniform arrays) whose reach touches the mesh's box as `model`
  // places it, packed for the shader: the count in the low 4 bits, then 3 bits for each light.
  uint32_t lightsReaching(const GpuMesh& mesh, const Mat4& model, bool wide) const;
  // Sends the instances' rows and binds the mesh for one instanced draw.
  void bindInstances(const GpuMesh& mesh, const std::vector<LitInstance>& instances, bool wide = false);
  void useDepthProgram(const Mat4& sunViewProj);

  struct Program {
    GLuint id = 0;
    GLint uViewProj = -1, uEye = -1, uToSun = -1, uSun = -1, uAmbient = -1, uFill = -1, uToViewer = -1, uRim = -1, uShadowTexel = -1, uFog = -1, uFogDensity = -1,
          uLightPosRange = -1, uLightColor = -1, uSunViewProj = -1, uShadowMap = -1;
  };
  static constexpr int kFogPerVertex = 0, kFogPerPixel = 1;
  std::vector<Program> programs_[2][2];  // [shadowed][fog per pixel][surface]
  bool shadowed_ = false;                // this frame's
  // Depth programs, the map the lit pass reads and the kept picture of what holds still, each with its framebuffer.
  GLuint depthProgram_ = 0, shadowFbo_ = 0, shadowMap_ = 0, stillFbo_ = 0, stillMap_ = 0;
  GLint uDepthViewProj_ = -1;
  GLint savedFbo_ = 0, savedViewport_[4] = {};
  GLuint vao_ = 0, instanceBuffer_ = 0;
  std::vector<PointLight> lights_;  // this frame's, nearest the eye first
  std::vector<float> staging_;
};

}  // namespace bs::render
