#include "app/render/world_pass.h"

#include <algorithm>
#include <cmath>

#include "app/render/shapes.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_renderer.h"
#include "platform/scene/scene.h"

namespace bs::render {

namespace {

bool isAdditive(const std::string& shader) { return shader != "alpha" && shader != "transparent"; }
bool isUnlit(const std::string& shader) {
  return shader == "additive" || shader == "beam" || shader == "alpha" || shader == "transparent" ||
         shader == "unlit";
}

Color tinted(Color c, const Material& m) { return c * m.getColor("_Color", Color::white()); }

float fraction(float x) { return x - std::floor(x); }

Vec3 column(const Mat4& m, int c) {
  auto i = static_cast<std::size_t>(c * 4);
  return {m.m[i], m.m[i + 1], m.m[i + 2]};
}

// A shape wider than this, in units from its centre, gets its fog worked out per pixel: across a smaller one the
// fog changes evenly enough to be drawn from its corners within a colour step.
constexpr float kWideShape = 1.5f;

bool isWide(const GpuMesh& mesh, const Mat4& model) {
  float stretch = std::max({length(column(model, 0)), length(column(model, 1)), length(column(model, 2))});
  return mesh.radius * stretch > kWideShape;
}

}  // namespace

struct WorldPass::Frame {
  Lighting lighting;
  Vec3 eye, right, up, forward;
  float pixelsPerUnit = 1;  // on screen, of something a unit across at a unit's depth
  std::vector<std::pair<std::size_t, LitInstance>> meshes;  // scratch mesh and its pose
  std::size_t scratchUsed = 0;
  std::vector<uint32_t> indices;  // reused while checking meshes
};

bool WorldPass::init(std::string* error) {
  if (!lit_.init(error) || !effects_.init(error)) return false;
  box_ = lit_.upload(boxMesh());
  for (int d = 0; d < kDetails; ++d) {
    sphere_[d] = lit_.upload(sphereMesh(kShapeDetails[d].segments, kShapeDetails[d].sphereRings));
    cylinder_[d] = lit_.upload(cylinderMesh(kShapeDetails[d].segments));
  }
  return true;
}

WorldPass::~WorldPass() {
  lit_.release(box_);
  for (int d = 0; d < kDetails; ++d) {
    lit_.release(sphere_[d]);
    lit_.release(cylinder_[d]);
  }
  for (auto& [k, m] : capsules_) lit_.release(m);
  for (GpuMesh& m : scratch_) lit_.release(m);
}

GpuMesh& WorldPass::capsule(float heightOverDiameter, int detail) {
  int key = static_cast<int>(std::lround(std::clamp(heightOverDiameter, 1.0f, 20.0f) * 20.0f));
  auto it = capsules_.find({key, detail});
  if (it == capsules_.end()) {
    const ShapeDetail& d = kShapeDetails[detail];
    it = capsules_.emplace(std::pair{key, detail},
                           lit_.upload(capsuleMesh(static_cast<float>(key) / 20.0f, d.segments, d.capRings)))
             .first;
  }
  return it->second;
}

int WorldPass::detailFor(Vec3 centre, float radius, const Frame& f) const {
  float depth = dot(centre - f.eye, f.forward);
  if (depth <= radius) return 0;
  float pixels = radius * f.pixelsPerUnit / depth;
  int d = 0;
  while (d + 1 < kDetails && pixels < kShapeDetails[d].minPixels) ++d;
  return d;
}

GpuMesh& WorldPass::scratchMesh(std::size_t index) {
  while (scratch_.size() <= index) scratch_.push_back(lit_.upload(ShapeMesh{}));
  return scratch_[index];
}

void WorldPass::addPrimitive(const PrimitiveRenderer& p, Frame& f) {
  const Transform& t = p.transform();
  Vec3 s = scale(t.lossyScale(), p.size);
  PrimitiveShape shape = p.shapeKind();
  float ratio = 1;
  if (shape == PrimitiveShape::Capsule) {
    // The mesh carries the proportions, so the caps stay round; the matrix scales it to the diameter.
    float diameter = std::max(std::fabs(p.size.x), 1e-4f);
    ratio = std::fabs(p.size.y) / diameter;
    float meshRatio = std::clamp(std::round(ratio * 20.0f) / 20.0f, 1.0f, 20.0f);
    Vec3 ls = t.lossyScale();
    s = {ls.x * p.size.x, ls.y * diameter * (ratio / meshRatio), ls.z * p.size.z};
  }
  LitInstance instance{motions_.apply(p.gameObject(), trs(t.position(), t.rotation(), s)), p.color};
  ++stats_.primitives;

  // The radius of the shape's round outline decides how finely it is drawn.
  const Mat4& m = instance.model;
  float across = std::max(length(column(m, 0)), length(column(m, 2)));
  if (shape == PrimitiveShape::Sphere) across = std::max(across, length(column(m, 1)));
  int detail = shape == PrimitiveShape::Box ? 0 : detailFor(column(m, 3), 0.5f * across, f);
  const GpuMesh* mesh = &box_;
  switch (shape) {
    case PrimitiveShape::Box: break;
    case PrimitiveShape::Sphere: mesh = &sphere_[detail]; break;
    case PrimitiveShape::Cylinder: mesh = &cylinder_[detail]; break;
    case PrimitiveShape::Capsule: mesh = &capsule(ratio, detail); break;
  }
  addShape(*mesh, s.x * s.y * s.z < 0, p.color.a < 0.999f, instance, f);
}

void WorldPass::addShape(const GpuMesh& mesh, bool mirrored, bool blended, const LitInstance& instance, Frame& f) {
  float distance = lengthSquared(column(instance.model, 3) - f.eye);
  bool wide = isWide(mesh, instance.model);
  for (Batch& b : batches_)
    if (b.mesh == &mesh && b.mirrored == mirrored && b.blended == blended && b.wide == wide) {
      b.nearest = b.instances.empty() ? distance : std::min(b.nearest, distance);
      b.instances.push_back(instance);
      return;
    }
  batches_.push_back({&mesh, mirrored, blended, wide, distance, {instance}});
}

void WorldPass::drawShapes(const Frame& f) {
  // Solid shapes nearest first, so that the depth test spares the shading of what they hide; see-through ones
  // after them, farthest first, each over what lies behind it.
  std::vector<Batch*> order;
  for (Batch& b : batches_)
    if (!b.instances.empty()) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
    if (a->blended != b->blended) return b->blended;
    return a->blended ? a->nearest > b->nearest : a->nearest < b->nearest;
  });
  // Halfway through the triangles the picture so far is handed to the rasteriser, which then works on it while
  // the rest is sent (a software rasteriser starts only on what was flushed).
  std::size_t triangles = 0, sent = 0;
  for (const Batch* b : order) triangles += b->instances.size() * static_cast<std::size_t>(b->mesh->indexCount / 3);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  for (Batch* b : order) {
    auto away = [&](const LitInstance& i) { return lengthSquared(column(i.model, 3) - f.eye); };
    std::stable_sort(b->instances.begin(), b->instances.end(), [&](const LitInstance& x, const LitInstance& y) {
      return b->blended ? away(x) > away(y) : away(x) < away(y);
    });
    if (b->blended) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    glFrontFace(b->mirrored ? GL_CW : GL_CCW);
    lit_.draw(*b->mesh, b->instances, b->wide);
    std::size_t before = sent;
    sent += b->instances.size() * static_cast<std::size_t>(b->mesh->indexCount / 3);
    if (before < triangles / 2 && sent >= triangles / 2) glFlush();
    b->instances.clear();
  }
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

void WorldPass::addMesh(const MeshRenderer& r, Frame& f) {
  Ref<MeshFilter> filter = r.gameObject().get<MeshFilter>();
  if (!filter || !filter->hasMesh()) return;
  const Mesh& mesh = filter->sharedMesh();
  const Transform& t = r.transform();
  ++stats_.meshes;
  Color colour = tinted(Color::white(), r.material());
  if (isUnlit(r.shader)) {
    // Effect meshes (the beam's ring) glow in their colour.
    RibbonStyle style{EffectLook::Solid, isAdditive(r.shader), 0, 1};
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      Vec3 p[3];
      bool ok = true;
      for (int k = 0; k < 3; ++k) {
        int32_t v = mesh.triangles[i + static_cast<std::size_t>(k)];
        if (v < 0 || static_cast<std::size_t>(v) >= mesh.vertices.size()) ok = false;
        else p[k] = t.transformPoint(mesh.vertices[static_cast<std::size_t>(v)]);
      }
      if (ok) effects_.addTriangle(p[0], p[1], p[2], colour, style);
    }
    return;
  }
  // Triangles that name a vertex the mesh does not have are left out.
  f.indices.clear();
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    bool ok = true;
    for (std::size_t k = 0; k < 3; ++k) {
      int32_t v = mesh.triangles[i + k];
      ok = ok && v >= 0 && static_cast<std::size_t>(v) < mesh.vertices.size();
    }
    if (ok)
      for (std::size_t k = 0; k < 3; ++k) f.indices.push_back(static_cast<uint32_t>(mesh.triangles[i + k]));
  }
  GpuMesh& gpu = scratchMesh(f.scratchUsed);
  lit_.update(gpu, faceted(mesh.vertices, f.indices));
  Mat4 model = motions_.apply(r.gameObject(), trs(t.position(), t.rotation(), t.lossyScale()));
  f.meshes.push_back({f.scratchUsed++, {model, colour}});
}

void WorldPass::addLine(const LineRenderer& line) {
  int n = line.positionCount;
  if (n < 2) return;
  ++stats_.lines;
  std::vector<Vec3> points(static_cast<std::size_t>(n));
  std::vector<float> widths(points.size());
  std::vector<Color> colours(points.size());
  const Transform& t = line.transform();
  for (int i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n - 1);
    Vec3 p = line.position(i);
    points[static_cast<std::size_t>(i)] = line.useWorldSpace ? p : t.transformPoint(p);
    widths[static_cast<std::size_t>(i)] = lerp(line.startWidth, line.endWidth, k);
    colours[static_cast<std::size_t>(i)] = tinted(lerp(line.startColor, line.endColor, k), line.material());
  }
  RibbonStyle style;
  style.additive = isAdditive(line.shader);
  if (line.shader == "beam") {
    style.look = EffectLook::Beam;
    // The pattern's offset repeats every whole unit; only the fraction is sent, so it stays exact on the GPU.
    style.scroll = fraction(line.material().getFloat("_AddTex", 0.0f));
    style.visible = line.material().hasFloat("_BeamLength") ? line.material().getFloat("_BeamLength") : 1.0f;
  }
  effects_.addRibbon(points, widths, colours, style);
}

void WorldPass::addSprite(const SpriteRenderer& s) {
  ++stats_.sprites;
  const Transform& t = s.transform();
  Vec3 ls = t.lossyScale();
  float size = std::max(std::fabs(ls.x), std::fabs(ls.y));
  effects_.addBillboard(t.position(), size, tinted(s.color, s.material()), EffectLook::Glow, isAdditive(s.shader));
}

void WorldPass::addLight(const Light& l, Frame& f) {
  if (l.intensity <= 0 || l.range <= 0) return;
  ++stats_.lights;
  Vec3 at = l.transform().position();
  f.lighting.lights.push_back({at, l.range, l.color * l.intensity});
  // The light itself shows as a soft glow, about a tenth of its reach across.
  float size = l.range * 0.12f * std::min(l.intensity, 2.0f);
  effects_.addBillboard(at, size, l.color * 0.7f, EffectLook::Glow, true);
}

void WorldPass::collect(GameObject& object, Frame& f, float dt) {
  if (!object.activeInHierarchy()) return;
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    if (!c->enabled()) continue;
    if (auto* p = dynamic_cast<PrimitiveRenderer*>(c)) addPrimitive(*p, f);
    else if (auto* line = dynamic_cast<LineRenderer*>(c)) addLine(*line);
    else if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) addMesh(*mesh, f);
    else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) addSprite(*sprite);
    else if (auto* light = dynamic_cast<Light*>(c)) addLight(*light, f);
    else if (auto* system = dynamic_cast<ParticleSystem*>(c)) {
      for (const VisualParticle& p : particles_.update(*system, dt)) {
        float life = p.age / p.lifetime;
        Color colour = p.color;
        colour.a *= 1.0f - life;
        effects_.addBillboard(p.position, p.size * (1.0f - 0.5f * life), colour, EffectLook::Glow, true);
        ++stats_.particles;
      }
    }
  }
}

void WorldPass::draw(const Scene& scene, int width, int height, float dt) {
  stats_ = {};
  glViewport(0, 0, width, height);
  Camera* camera = Camera::main(scene);
  Color sky = camera ? camera->backgroundColor : kMenuBackground;
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClearDepthf(1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  camera->aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  drawnAspect() = camera->aspect;
  const Transform& ct = camera->transform();
  Frame f;
  f.eye = ct.position();
  f.right = ct.right();
  f.up = ct.up();
  f.forward = ct.forward();
  f.pixelsPerUnit = 0.5f * static_cast<float>(height) / std::tan(camera->fieldOfView * 0.5f * kDegToRad);
  f.lighting.eye = f.eye;
  f.lighting.fog = sky;
  Mat4 viewProj = perspective(camera->fieldOfView, camera->aspect, camera->nearClipPlane, camera->farClipPlane) *
                  viewMatrix(f.eye, ct.rotation());

  effects_.begin(f.eye, f.right, f.up);
  motions_.begin(scene);
  scene.forEachObject([&](GameObject& object) { collect(object, f, dt); });
  particles_.endFrame();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  lit_.begin(viewProj, f.lighting);
  // Run-time meshes may face either way; the closed shapes hide their own back faces.
  for (auto& [index, instance] : f.meshes) lit_.draw(scratch_[index], {instance}, isWide(scratch_[index], instance.model));
  drawShapes(f);
  glFlush();  // the shapes are rasterised while the effects and the HUD are built and sent

  // Effects light up what lies behind them and never hide each other.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  effects_.flush(viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace bs::render
