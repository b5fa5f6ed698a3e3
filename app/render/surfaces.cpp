/*
 * Holds the table of surface patterns and turns a name from content into the index of its row. The
 * patterns are GLSL text that scales `base.rgb`, or discards the pixel in the net's holes, and
 * they rely on the shader around them to declare `base` and the helpers, so a slip in one shows up
 * only when that shader is compiled. A row's position is its Surface value, so moving rows
 * renumbers the surfaces, and plain paint must stay first to match kPlainSurface.
 */
#include "app/render/surfaces.h"

#include <iterator>

namespace bs::render {

// Each pattern may use hash(vec2) (a steady random shade per cell) and faceCoords(position, normal) (a floor's x
// and z, a wall's along and up, in metres), with vWorld and vNormal.
const SurfaceRow kSurfaceRows[] = {
    {"", "", false, false},
    {"wall", R"(
  // Concrete blocks 1 m by 0.5 m in a running bond, each a shade of its own, in mortar.
  vec2 uv = faceCoords(vWorld, vNormal) * vec2(1.0, 2.0);
  uv.x += 0.5 * mod(floor(uv.y), 2.0);
  vec2 f = fract(uv);
  float mortar = step(min(min(f.x, 1.0 - f.x) * 2.0, min(f.y, 1.0 - f.y)), 0.035);
  base.rgb *= mix(0.88 + 0.16 * hash(floor(uv)), 0.68, mortar);
)", false, false},
    {"floor", R"(
  // Paving slabs a metre square with dark joints, each slab a little lighter or darker.
  vec2 uv = faceCoords(vWorld, vNormal);
  vec2 f = fract(uv);
  float joint = step(min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)), 0.02);
  base.rgb *= mix(0.9 + 0.14 * hash(floor(uv)), 0.62, joint);
)", false, false},
    {"crate", R"(
  // Planks 15 cm wide with dark gaps, each with its own grain shade.
  vec2 uv = faceCoords(vWorld, vNormal);
  float plank = uv.y / 0.15;
  float gap = step(0.44, abs(fract(plank) - 0.5));
  float grain = 0.06 * sin(uv.x * 23.0 + hash(vec2(floor(plank), 1.0)) * 40.0);
  base.rgb *= mix(0.85 + 0.2 * hash(vec2(floor(plank), 7.0)) + grain, 0.45, gap);
)", false, false},
    {"metal", R"(
  // Steel panels 60 cm high with seams, and a fine brushed streak.
  vec2 uv = faceCoords(vWorld, vNormal);
  float seam = step(abs(fract(uv.y / 0.6) - 0.5), 0.015) + step(abs(fract(uv.x / 1.2) - 0.5), 0.008);
  base.rgb *= mix(0.92 + 0.08 * hash(vec2(floor(uv.y * 40.0), 3.0)), 0.55, min(seam, 1.0));
)", false, false},
    {"net", R"(
  // A camouflage net: knotted cords 12 cm apart with scraps of cloth tied on; the rest is holes.
  vec2 uv = faceCoords(vWorld, vNormal) / 0.12;
  vec2 f = abs(fract(uv) - 0.5);
  float cord = step(0.42, max(f.x, f.y));
  float scrap = step(0.62, hash(floor(uv * 0.5)));
  if (cord + scrap < 0.5) discard;
  base.rgb *= mix(0.75, 1.15, scrap) * (0.85 + 0.3 * hash(floor(uv * 0.25)));
)", false, true},
    {"ground", R"(
  // Open ground: patches of grass and earth a few metres across.
  vec2 uv = faceCoords(vWorld, vNormal) / 3.0;
  vec2 i = floor(uv), f = fract(uv);
  f = f * f * (3.0 - 2.0 * f);
  float n = mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), f.x), f.y);
  base.rgb *= 0.82 + 0.3 * n;
)", false, false},
    {"glow", "", true, false},
};
// Counted here because the header declares the array without a size; a new row is included without
// an edit.
const std::size_t kSurfaceCount = std::size(kSurfaceRows);

// Compares whole names, case included, and takes the first match, so a later row with a repeated
// name is never found: "crate" fails on rows 1 and 2 and returns 3, while "Crate" matches nothing
// and returns 0.
Surface surfaceNamed(std::string_view name) {
  // Row 0 needs no test, since a search that finds nothing ends at the same index.
  for (std::size_t i = 1; i < kSurfaceCount; ++i)
    if (kSurfaceRows[i].name == name) return static_cast<Surface>(i);
  // An unknown name gives no error, yet the result is still a valid index into kSurfaceRows.
  return kPlainSurface;
}

}  // namespace bs::render
