// The driver's pictures in the browser: the frame drawn into a framebuffer of the asked size with the page's own
// context and renderer; saved as on the desktop (screenshot_png.cpp), into the page's file system, where the web
// driver reads it out.
#include "app/render/framebuffer.h"
#include "app/render/gl_renderer.h"
#include "app/render/screenshot.h"
#include "app/web/game_page.h"
#include "platform/engine.h"

namespace bs {

render::GlRenderer* offscreenRenderer(std::string* error) {
  web::GamePage* page = web::gamePage();
  render::GlRenderer* renderer = page ? page->renderer() : nullptr;
  if (!renderer && error) *error = "the page has no drawing context";
  return renderer;
}

bool renderToPixels(Engine& engine, int width, int height, std::vector<uint8_t>* rgba, std::string* error,
                    bool mirrored) {
  render::GlRenderer* renderer = offscreenRenderer(error);
  if (!renderer) return false;
  render::Framebuffer framebuffer;
  if (!framebuffer.resize(width, height, error)) return false;
  framebuffer.bind();
  render::UiOverlay overlay;
  overlay.mirrored = mirrored;
  renderer->draw(engine, width, height, engine.clock().deltaTime, overlay);
  *rgba = framebuffer.readOpaqueRgba();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace bs
