// Saving a picture of the game, the same on the desktop and in the browser; only drawing it (renderToPixels)
// differs between the two.
#include <stb_image_write.h>

#include "app/render/screenshot.h"

namespace bs {

bool renderToPng(Engine& engine, const std::string& file, int width, int height, std::string* error, bool mirrored) {
  std::vector<uint8_t> rgba;
  if (!renderToPixels(engine, width, height, &rgba, error, mirrored)) return false;
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace bs
