#pragma once
// Pictures of the running game without a window: the frame is drawn into an RGBA8 framebuffer of the asked size
// with the process's hidden GLES context (see gl_context.h) and saved as an opaque PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace bs {
class Engine;
}

namespace bs::render {
class GlRenderer;
}

namespace bs {

// Draws the engine's scene at width×height and writes it to `file`, the UI mirrored for the left-handed layout
// when asked. False with a reason in `error` (when given) if no context can be made, the size is refused or the file
// cannot be written.
bool renderToPng(Engine& engine, const std::string& file, int width, int height, std::string* error,
                 bool mirrored = false);

// The same picture as rows of RGBA bytes, top row first, alpha 255.
bool renderToPixels(Engine& engine, int width, int height, std::vector<uint8_t>* rgba, std::string* error,
                    bool mirrored = false);

// The hidden context's renderer, made on first use (benchmarks draw with it directly); nullptr with a reason.
render::GlRenderer* offscreenRenderer(std::string* error);

}  // namespace bs
