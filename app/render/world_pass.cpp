#include "app/render/world_pass.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/render/frustum.h"
#include "app/render/shapes.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/sky.h"
#include "platform/render/tracer.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/model_view.h"

namespace bs::render {

namespace {

bool isAdditive(const std::string& shader) { return shader != "alpha" && shader != "transparent"; }
bool isUnlit(const std::string& shader) {
  return shader == "additive" || shader == "beam" || shader == "alpha" || shader == "transparent" ||
         shader == "unlit" || shader == "soft" || shader == "streak" || shader == "muzzle";
}

// A muzzle streak's width is its beam's scale: drawn at a quarter of it, a streak is a spark's trail beside a beam a
// few centimetres across rather than a blade as wide as the beam's whole scale.
constexpr float kStreakWidth = 0.25f;

Color tinted(Color c, const Material& m) { return c * m.getColor("_Color", Color::white()); }

float fraction(float x) { return x - std::floor(x); }

Vec3 column(const Mat4& m, int c) {
  auto i = static_cast<std::size_t>(c * 4);
  return {m.m[i], m.m[i + 1], m.m[i + 2]};
}

// A shape wider than this, in units from its centre, gets its fog worked out per pixel: across a smaller one the
// fog changes evenly enough to be drawn from its corners within a colour step.
constexpr float kWideShape = 1.5f;

// The radius of the sphere that holds a mesh placed by `model`: no axis stretches it more than all three together.
float reach(const GpuMesh& mesh, const Mat4& model) {
  float sum = 0;
  for (int c = 0; c < 3; ++c) sum += lengthSquared(column(model, c));
  return mesh.radius * std::sqrt(sum);
}

bool isWide(const GpuMesh& mesh, const Mat4& model) {
  float stretch = std::max({length(column(model, 0)), length(column(model, 1)), length(column(model, 2))});
  return mesh.radius * stretch > kWideShape;
}

// The fill from the viewer's side is this share of the place's light from all round; the rim light on small
// shapes this share of its horizon's colour (the sky behind a soldier's edge: warm at dusk).
constexpr float kFillShare = 0.35f, kRimShare = 0.3f;

// A muzzle flash lights what is round it while it burns: the player's gun the floor and walls within a few
// metres; a soldier's only the small shapes beside it (himself and his neighbours), since a light on the wide
// floor and walls costs its every pixel and a squad fires together.
constexpr float kMuzzleLight = 1.6f, kPlayerMuzzleReach = 6.0f, kSoldierMuzzleReach = 3.0f;
constexpr float kArmsLength = 2.0f;  // a flash this near the eye is the player's own gun's

// A place's sky and sun, over the midday defaults that a scene without them is lit by.
void applySky(const Sky& sky, Lighting& lighting) {
  lighting.fog = sky.horizon;
  lighting.zenith = sky.zenith;
  if (lengthSquared(sky.toSun) > 1e-8f) lighting.toSun = normalized(sky.toSun);
  lighting.sun = sky.sun;
  lighting.ambient = sky.ambient;
  lighting.fill = sky.ambient * kFillShare;
  lighting.rim = sky.horizon * kRimShare;
  lighting.fogDensity = sky.fogDensity;
}

}  // namespace

struct WorldPass::Frame {
  Lighting lighting;
  double now = 0;  // the scene's game time
  float halfHeight = 1, aspect = 1;  // the tangent of half the field of view up, and width over height
  Vec3 eye, right, up, forward;
  Mat4 viewProj;
  float pixelsPerUnit = 1;  // on screen, of something a unit across at a unit's depth
  std::vector<std::pair<std::size_t, LitInstance>> meshes;  // scratch mesh and its pose
  std::size_t scratchUsed = 0;
  std::vector<uint32_t> indices;  // reused while checking meshes
  const Sky* sky = nullptr;       // the place's sky and sun, when it has them
  bool drawsSky = true;           // false for a model shown in the UI, over what the UI drew behind it
};

bool WorldPass::init(std::string* error) {
  if (!lit_.init(error) || !effects_.init(error) || !sky_.init(error)) return false;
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
  for (auto& [k, m] : bevels_) lit_.release(m);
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

namespace {

// A bevelled box's cut is a fifth of its shortest edge. Each distinct mesh is a draw of its own (twice, with the
// sun's depth picture), so a box is drawn from one of a few meshes, its edges along each axis either as long as
// its shortest (under 2.5 times it) or four times that, and scaled to its size: the cut strays from a fifth of the
// shortest edge along a longer one, by at most 2.5 times, which reads as the same kind of edge.
constexpr float kBevel = 0.2f;
constexpr float kLongEdge = 2.5f, kLongMesh = 4.0f;
// Below this radius on screen, in pixels, a bevelled box is drawn as a plain one: its cut would be two pixels or
// less, too little to tell, for a good deal more to draw.
constexpr float kBevelPixels = 5.0f;

Vec3 bevelProportions(Vec3 size) {
  Vec3 a{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  float shortest = std::max(std::min({a.x, a.y, a.z}), 1e-6f);
  auto step = [&](float v) { return v >= kLongEdge * shortest ? kLongMesh : 1.0f; };
  return {step(a.x), step(a.y), step(a.z)};
}

}  // namespace

GpuMesh& WorldPass::bevelledBox(Vec3 proportions) {
  std::array<int, 3> key{static_cast<int>(proportions.x), static_cast<int>(proportions.y),
                         static_cast<int>(proportions.z)};
  auto it = bevels_.find(key);
  if (it == bevels_.end()) it = bevels_.emplace(key, lit_.upload(bevelledBoxMesh(proportions, kBevel))).first;
  return it->second;
}

const GpuMesh& WorldPass::casterOf(const GpuMesh& mesh) const {
  for (const auto& [key, bevel] : bevels_)
    if (&bevel == &mesh) return box_;
  return mesh;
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
  // Its place, turn and scale in the world, worked out once: each walks every object above it.
  const Transform::WorldPose t = p.transform().worldPose();
  Vec3 s = scale(t.scale, p.size);
  PrimitiveShape shape = p.shapeKind();
  float ratio = 1;
  if (shape == PrimitiveShape::Capsule) {
    // The mesh carries the proportions, so the caps stay round; the matrix scales it to the diameter.
    float diameter = std::max(std::fabs(p.size.x), 1e-4f);
    ratio = std::fabs(p.size.y) / diameter;
    float meshRatio = std::clamp(std::round(ratio * 20.0f) / 20.0f, 1.0f, 20.0f);
    s = {t.scale.x * p.size.x, t.scale.y * diameter * (ratio / meshRatio), t.scale.z * p.size.z};
  }
  const GpuMesh* bevelled = nullptr;
  if (shape == PrimitiveShape::Bevel) {
    Vec3 proportions = bevelProportions(s);
    float shortest = std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    float depth = dot(t.position - f.eye, f.forward);
    if (depth <= 0.5f * shortest || 0.5f * shortest * f.pixelsPerUnit >= kBevelPixels * depth) {
      bevelled = &bevelledBox(proportions);
      s = {s.x / proportions.x, s.y / proportions.y, s.z / proportions.z};
    }
  }
  HandleId handle = p.handle();
  LitInstance instance{motions_.apply(p.gameObject(), trs(t.position, t.rotation, s)), p.color,
                       (uint64_t{handle.index} << 32) | handle.generation};
  ++stats_.primitives;

  // The radius of the shape's round outline decides how finely it is drawn.
  const Mat4& m = instance.model;
  float across = std::max(length(column(m, 0)), length(column(m, 2)));
  if (shape == PrimitiveShape::Sphere) across = std::max(across, length(column(m, 1)));
  bool square = shape == PrimitiveShape::Box || shape == PrimitiveShape::Bevel;
  int detail = square ? 0 : detailFor(column(m, 3), 0.5f * across, f);
  const GpuMesh* mesh = &box_;
  switch (shape) {
    case PrimitiveShape::Box: break;
    case PrimitiveShape::Bevel: mesh = bevelled ? bevelled : &box_; break;
    case PrimitiveShape::Sphere: mesh = &sphere_[detail]; break;
    case PrimitiveShape::Cylinder: mesh = &cylinder_[detail]; break;
    case PrimitiveShape::Capsule: mesh = &capsule(ratio, detail); break;
  }
  addShape(*mesh, s.x * s.y * s.z < 0, p.color.a < 0.999f, surfaceNamed(p.surface), instance);
}

void WorldPass::addShape(const GpuMesh& mesh, bool mirrored, bool blended, Surface surface,
                         const LitInstance& instance) {
  bool wide = isWide(mesh, instance.model);
  for (Batch& b : batches_)
    if (b.mesh == &mesh && b.mirrored == mirrored && b.blended == blended && b.wide == wide &&
        b.surface == surface) {
      b.instances.push_back(instance);
      return;
    }
  batches_.push_back({&mesh, mirrored, blended, wide, surface, 0, {instance}});
}

void WorldPass::drawShapes(const Frame& f) {
  // What the camera cannot see is left out (after the sun's depth picture, in which it may still cast a shadow).
  Frustum view(f.viewProj);
  for (Batch& b : batches_) {
    std::erase_if(b.instances,
                  [&](const LitInstance& i) { return view.outside(column(i.model, 3), reach(*b.mesh, i.model)); });
    b.nearest = 0;
    for (std::size_t k = 0; k < b.instances.size(); ++k) {
      float d = lengthSquared(column(b.instances[k].model, 3) - f.eye);
      b.nearest = k == 0 ? d : std::min(b.nearest, d);
    }
  }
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
  // The sky goes behind the solid shapes and before the see-through ones, which show it through them.
  bool skyDrawn = false;
  auto drawSky = [&] {
    skyDrawn = true;
    if (!f.drawsSky) return;
    glFrontFace(GL_CCW);
    sky_.draw(f.right, f.up, f.forward, f.halfHeight * f.aspect, f.halfHeight, f.lighting, f.viewProj);
  };
  for (Batch* b : order) {
    if (b->blended && !skyDrawn) drawSky();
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
    lit_.draw(*b->mesh, b->instances, b->wide, b->surface);
    std::size_t before = sent;
    sent += b->instances.size() * static_cast<std::size_t>(b->mesh->indexCount / 3);
    if (before < triangles / 2 && sent >= triangles / 2) glFlush();
    b->instances.clear();
  }
  if (!skyDrawn && f.drawsSky) drawSky();
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

void WorldPass::drawShadowMap(Frame& f) {
  // The sun looks down on a square around the eye, a little ahead of it. Its centre moves in steps of whole texels
  // (so that the shadows' edges hold still while the eye walks), a few metres at a time: while it stays, the
  // picture of the shapes that hold still is kept from frame to frame.
  Vec3 ahead = f.eye + normalized(Vec3{f.forward.x, 0, f.forward.z}) * (0.35f * kShadowReach);
  Quat sun = Quat::lookRotation(-f.lighting.toSun, std::fabs(f.lighting.toSun.y) > 0.99f ? Vec3::forward() : Vec3::up());
  Mat4 view = viewMatrix({0, 0, 0}, sun);
  float step = kShadowStepTexels * 2.0f * kShadowReach / static_cast<float>(kShadowMapSize);
  Vec4 c = view * Vec4{ahead.x, ahead.y, ahead.z, 1};
  Vec3 centre{std::round(c.x / step) * step, std::round(c.y / step) * step, std::round(c.z / step) * step};
  constexpr float kDepth = 80.0f;  // metres of the scene the sun's picture holds, before and behind the square
  Mat4 shift = trs(-centre, Quat{}, Vec3::one());
  f.lighting.sunViewProj = orthographic(kShadowReach, kShadowReach, -kDepth, kDepth) * shift * view;
  f.lighting.shadows = true;

  // A shape holds still once it has been drawn in the same place for a while (a body the physics moves at its own
  // steps stands still in the frames between them); the picture of those is drawn again only when they are not
  // the ones it holds (one moved, came or went) or the square moved.
  still_.resize(batches_.size());
  moving_.resize(batches_.size());
  poses_.swap(lastPoses_);
  poses_.clear();
  uint64_t held = 14695981039346656037ull;  // what the still picture would hold: FNV-1a over the still shapes
  auto hash = [&](const void* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) held = (held ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
  };
  hash(f.lighting.sunViewProj.data(), sizeof(float) * 16);
  for (std::size_t k = 0; k < batches_.size(); ++k) {
    still_[k].clear();
    moving_[k].clear();
    const Batch& b = batches_[k];
    if (b.blended || kSurfaceRows[b.surface].hasHoles) continue;
    // A bevelled box casts as its plain box: the sun's texels, 5 cm across, could not show its cut.
    const GpuMesh& caster = casterOf(*b.mesh);
    Mat4 toCaster = trs({}, Quat{}, {b.mesh->extent.x / caster.extent.x, b.mesh->extent.y / caster.extent.y,
                                     b.mesh->extent.z / caster.extent.z});
    for (const LitInstance& i : b.instances) {
      auto last = lastPoses_.find(i.id);
      int unmoved = last != lastPoses_.end() && last->second.model.m == i.model.m ? last->second.unmoved + 1 : 0;
      bool holds = i.id != 0 && unmoved >= kStillFrames;
      LitInstance cast = i;
      if (&caster != b.mesh) cast.model = i.model * toCaster;
      (holds ? still_[k] : moving_[k]).push_back(cast);
      if (i.id != 0) poses_[i.id] = {i.model, unmoved};
      if (holds) {
        hash(&k, sizeof k);
        hash(&i.id, sizeof i.id);
        hash(i.model.data(), sizeof(float) * 16);
      }
    }
  }
  glDisable(GL_CULL_FACE);  // both sides cast: the map's shapes are closed, and run-time meshes face either way
  if (held != stillHeld_) {
    stillHeld_ = held;
    lit_.beginStillShadows(f.lighting.sunViewProj);
    for (std::size_t k = 0; k < batches_.size(); ++k) lit_.drawDepth(casterOf(*batches_[k].mesh), still_[k]);
  }
  lit_.beginShadowMap(f.lighting.sunViewProj);
  for (auto& [index, instance] : f.meshes) lit_.drawDepth(scratch_[index], {instance});
  for (std::size_t k = 0; k < batches_.size(); ++k) lit_.drawDepth(casterOf(*batches_[k].mesh), moving_[k]);
  lit_.endShadowMap();
}

void WorldPass::addMesh(const MeshRenderer& r, Frame& f) {
  Ref<MeshFilter> filter = r.gameObject().get<MeshFilter>();
  if (!filter || !filter->hasMesh()) return;
  const Mesh& mesh = filter->sharedMesh();
  const Transform& t = r.transform();
  ++stats_.meshes;
  Color colour = tinted(Color::white(), r.material());
  if (isUnlit(r.shader)) {
    // Effect meshes (the beam's ring) glow in their colour, softly toward their edges, and fade out over the life
    // their effect reports.
    float life = std::clamp(r.material().getFloat("_Life", 0.0f), 0.0f, 1.0f);
    colour = colour * ((1.0f - life) * (1.0f - life));
    RibbonStyle style{mesh.uv.size() == mesh.vertices.size() ? EffectLook::Soft : EffectLook::Solid,
                      isAdditive(r.shader), 0, 1};
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      Vec3 p[3];
      Vec2 uv[3];
      bool ok = true;
      for (int k = 0; k < 3; ++k) {
        int32_t v = mesh.triangles[i + static_cast<std::size_t>(k)];
        if (v < 0 || static_cast<std::size_t>(v) >= mesh.vertices.size()) {
          ok = false;
          continue;
        }
        auto at = static_cast<std::size_t>(v);
        p[k] = t.transformPoint(mesh.vertices[at]);
        uv[k] = at < mesh.uv.size() ? mesh.uv[at] : Vec2{};
      }
      if (ok) effects_.addTriangle(p[0], p[1], p[2], colour, style, uv);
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
  if (line.shader == "soft") style.look = EffectLook::Soft;
  if (line.shader == "streak") {
    // A muzzle streak: soft across, thinning to a point and fading toward its far end.
    style.look = EffectLook::Soft;
    for (std::size_t i = 0; i < points.size(); ++i) {
      float k = static_cast<float>(i) / static_cast<float>(n - 1);
      widths[i] *= kStreakWidth * (1.0f - k);
      colours[i] = colours[i] * (1.0f - k);
    }
  }
  if (line.shader == "beam") {
    style.look = EffectLook::Beam;
    // The pattern's offset repeats every whole unit; only the fraction is sent, so it stays exact on the GPU.
    style.scroll = fraction(line.material().getFloat("_AddTex", 0.0f));
    style.visible = line.material().hasFloat("_BeamLength") ? line.material().getFloat("_BeamLength") : 1.0f;
  }
  effects_.addRibbon(points, widths, colours, style);
}

void WorldPass::addSprite(const SpriteRenderer& s, Frame& f) {
  // A muzzle flash burns only in the first instants of its gun's shot.
  bool muzzle = s.shader == "muzzle";
  float flash = muzzle ? motions_.flash(s.gameObject()) : 1.0f;
  if (flash <= 0) return;
  ++stats_.sprites;
  const Transform& t = s.transform();
  Vec3 ls = t.lossyScale();
  float size = std::max(std::fabs(ls.x), std::fabs(ls.y));
  Vec3 at = muzzle ? column(motions_.apply(s.gameObject(), trs(t.position(), t.rotation(), ls)), 3) : t.position();
  Color colour = tinted(s.color, s.material()) * flash;
  effects_.addBillboard(at, size * (0.6f + 0.4f * flash), colour, EffectLook::Glow, isAdditive(s.shader));
  if (muzzle) {
    bool own = distance(at, f.eye) < kArmsLength;
    f.lighting.lights.push_back({at, own ? kPlayerMuzzleReach : kSoldierMuzzleReach, colour * kMuzzleLight, own});
    ++stats_.lights;
  }
}

void WorldPass::addTracer(const Tracer& t, double now) {
  TracerVisuals::Streak s = tracers_.streak(t, now);
  if (distance(s.tail, s.head) < 1e-3f) return;
  ++stats_.lines;
  Color tail = t.color;
  tail.a = 0;
  RibbonStyle style{EffectLook::Soft, true, 0, 1};
  effects_.addRibbon({s.tail, s.head}, {t.width * 0.3f, t.width}, {tail, t.color}, style);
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
    else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) addSprite(*sprite, f);
    else if (auto* light = dynamic_cast<Light*>(c)) addLight(*light, f);
    else if (auto* tracer = dynamic_cast<Tracer*>(c)) addTracer(*tracer, f.now);
    else if (auto* sky = dynamic_cast<Sky*>(c)) f.sky = f.sky ? f.sky : sky;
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
  f.now = scene.engine().clock().time;
  f.eye = ct.position();
  f.right = ct.right();
  f.up = ct.up();
  f.forward = ct.forward();
  f.pixelsPerUnit = 0.5f * static_cast<float>(height) / std::tan(camera->fieldOfView * 0.5f * kDegToRad);
  f.lighting.eye = f.eye;
  f.lighting.toViewer = -f.forward;
  f.lighting.fog = f.lighting.zenith = sky;
  Mat4 viewProj = perspective(camera->fieldOfView, camera->aspect, camera->nearClipPlane, camera->farClipPlane) *
                  viewMatrix(f.eye, ct.rotation());
  f.viewProj = viewProj;

  effects_.begin(f.eye, f.right, f.up);
  motions_.begin(scene);
  scene.forEachObject([&](GameObject& object) { collect(object, f, dt); });
  particles_.endFrame();
  tracers_.endFrame(scene, f.now, dt);
  if (f.sky) applySky(*f.sky, f.lighting);
  for (const Spark& p : tracers_.sparks()) {
    float left = 1.0f - p.age / p.lifetime;
    effects_.addBillboard(p.position, p.size * (0.5f + 0.5f * left), p.color * left, EffectLook::Glow, true);
    ++stats_.particles;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  if (quality_.shadows) drawShadowMap(f);
  lit_.begin(viewProj, f.lighting);
  // Run-time meshes may face either way; the closed shapes hide their own back faces.
  for (auto& [index, instance] : f.meshes) lit_.draw(scratch_[index], {instance}, isWide(scratch_[index], instance.model));
  f.halfHeight = std::tan(camera->fieldOfView * 0.5f * kDegToRad);
  f.aspect = camera->aspect;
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

namespace {

// How much room a model shown in the UI leaves round itself, as a share of its size.
constexpr float kModelMargin = 1.08f;
// A model held up to be looked at is lit brighter than the world, so a dark gun reads on a dark page.
constexpr Color kModelSun{0.85f, 0.83f, 0.8f, 1}, kModelAmbient{0.55f, 0.56f, 0.6f, 1};

void forEachShape(const GameObject& object, const std::function<void(const PrimitiveRenderer&)>& f) {
  if (!object.activeInHierarchy()) return;
  for (const auto& owned : object.components())
    if (auto* p = dynamic_cast<const PrimitiveRenderer*>(owned.get()); p && p->enabled()) f(*p);
  for (const GameObject* child : object.transform().children()) forEachShape(*child, f);
}

}  // namespace

void WorldPass::drawModel(const GameObject& root, const ModelView& view, const Rect& viewport) {
  Scene& scene = root.scene();
  double now = scene.engine().clock().time;
  motions_.begin(scene);
  Frame f;
  f.drawsSky = false;
  f.pixelsPerUnit = 1e9f;  // a model held up to be looked at is drawn at its finest
  forEachShape(root, [&](const PrimitiveRenderer& p) { addPrimitive(p, f); });
  // Framed by the box round its shapes, whatever the model's size.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
  bool any = false;
  for (const Batch& b : batches_)
    for (const LitInstance& i : b.instances) {
      // The mesh's box turned and stretched into the world: each world axis takes every local axis's share.
      Vec3 c = column(i.model, 3), e = b.mesh->extent, half;
      for (int k = 0; k < 3; ++k) {
        Vec3 axis = column(i.model, k) * (k == 0 ? e.x : k == 1 ? e.y : e.z);
        half = half + Vec3{std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)};
      }
      lo = {std::min(lo.x, c.x - half.x), std::min(lo.y, c.y - half.y), std::min(lo.z, c.z - half.z)};
      hi = {std::max(hi.x, c.x + half.x), std::max(hi.y, c.y + half.y), std::max(hi.z, c.z + half.z)};
      any = true;
    }
  if (!any || viewport.width() < 1 || viewport.height() < 1) {
    for (Batch& b : batches_) b.instances.clear();
    return;
  }
  // Far enough that the model fits whichever way it has turned: a cylinder round its upright axis, seen across
  // the rectangle's width and up its height.
  Vec3 centre = (lo + hi) * 0.5f;
  float round = std::max(0.5f * std::hypot(hi.x - lo.x, hi.z - lo.z), 1e-3f), tall = 0.5f * (hi.y - lo.y);
  float aspect = viewport.width() / viewport.height();
  float halfHeight = std::tan(view.fieldOfView * 0.5f * kDegToRad);
  float upright = tall + std::sin(view.pitch * kDegToRad) * round;  // the depth it leans into the picture too
  // Its near side comes closer than its middle: by the whole round across the picture, by about a third of it
  // where its top and bottom stand.
  float across = halfHeight * aspect;
  float away = kModelMargin * std::max(round * std::sqrt(1.0f + 1.0f / (across * across)),
                                       upright / halfHeight + 0.35f * round);
  float radius = std::hypot(round, tall);
  float yaw = (view.yaw + view.spin * static_cast<float>(now)) * kDegToRad, pitch = view.pitch * kDegToRad;
  Vec3 toEye{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  Quat eyeTurn = Quat::lookRotation(-toEye, Vec3::up());
  f.eye = centre + toEye * away;
  f.forward = -toEye;
  f.right = eyeTurn * Vec3::right();
  f.up = eyeTurn * Vec3::up();
  // Lit from over the viewer's left shoulder, with no haze between it and the eye.
  f.lighting.eye = f.eye;
  f.lighting.toViewer = toEye;
  f.lighting.toSun = normalized(toEye * 0.6f + f.up * 0.7f - f.right * 0.4f);
  f.lighting.fogDensity = 0;
  f.lighting.sun = kModelSun;
  f.lighting.ambient = kModelAmbient;
  f.viewProj = perspective(view.fieldOfView, aspect, std::max(away - 2.0f * radius, 1e-3f), away + 2.0f * radius) *
               viewMatrix(f.eye, eyeTurn);

  auto x = static_cast<GLint>(std::lround(viewport.x0)), y = static_cast<GLint>(std::lround(viewport.y0));
  auto w = static_cast<GLsizei>(std::lround(viewport.width())), h = static_cast<GLsizei>(std::lround(viewport.height()));
  GLint saved[4];
  glGetIntegerv(GL_VIEWPORT, saved);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  lit_.begin(f.viewProj, f.lighting);
  drawShapes(f);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(saved[0], saved[1], saved[2], saved[3]);
}

}  // namespace bs::render
