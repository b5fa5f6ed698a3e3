#pragma once
// What a solid shape can be made of: one row per surface a PrimitiveRenderer names in content ("surface"). A row
// is the whole surface: its name, its pattern (a few lines of the lit shader that shade `base`, the shape's
// colour, from the face's coordinates in metres, so a pattern keeps its size whatever the shape's) and how it
// takes the light. The renderer builds one shader variant per row; adding a surface is adding a row.
#include <cstddef>
#include <string_view>

namespace bs::render {

struct SurfaceRow {
  std::string_view name;  // what content calls it; the first row, "", is plain paint
  const char* pattern;    // GLSL run on `base` (vec4) in the fragment shader; "" for none
  bool glows;             // shows its own colour whatever light falls on it (a lamp's glass)
  bool hasHoles;          // its pattern discards pixels, so it casts no solid shadow (a net)
};

extern const SurfaceRow kSurfaceRows[];
extern const std::size_t kSurfaceCount;

// A surface is its row's place in kSurfaceRows; 0, plain paint, is every name the table does not hold.
using Surface = int;
inline constexpr Surface kPlainSurface = 0;
Surface surfaceNamed(std::string_view name);

}  // namespace bs::render
