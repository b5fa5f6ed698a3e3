/*
 * Draws the engine's scene into a framebuffer outside any window and hands back its pixels. The
 * context, renderer and framebuffer are made at first use and then shared by both entry points,
 * which reach them through offscreen(). That call also makes the offscreen context current, so it
 * has to come before any drawing.
 */
#include "app/render/screenshot.h"

#include <SDL2/SDL.h>

#include <memory>

#include "app/render/framebuffer.h"
#include "app/desktop/gl_context.h"
#include "app/render/gl_renderer.h"
#include "platform/engine.h"

namespace bs {

namespace {

struct Offscreen {
  std::unique_ptr<render::GlRenderer> renderer;
  render::Framebuffer framebuffer;
  std::string error;
};

Offscreen* offscreen(std::string* error) {
  // The lambda runs once per process, so a failed set-up stays failed: later calls get the stored
  // reason and nullptr.
  static Offscreen* made = [] {
    auto* o = new Offscreen;  // lives as long as the process, like the context it draws with
    if (!render::makeOffscreenContextCurrent(&o->error)) return o;
    o->renderer = std::make_unique<render::GlRenderer>();
    if (!o->renderer->init(&o->error)) o->renderer.reset();
    return o;
  }();
  if (!made->renderer) {
    if (error) *error = made->error;
    return nullptr;
  }
  if (!render::makeOffscreenContextCurrent(error)) return nullptr;
  return made;
}

}  // namespace

render::GlRenderer* offscreenRenderer(std::string* error) {
  Offscreen* o = offscreen(error);
  return o ? o->renderer.get() : nullptr;
}

bool renderToPixels(Engine& engine, int width, int height, std::vector<uint8_t>* rgba, std::string* error,
                    bool mirrored) {
  // A window's own context, if one is current, is given back afterwards.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  Offscreen* o = offscreen(error);
  bool ok = o && o->framebuffer.resize(width, height, error);
  if (ok) {
    o->framebuffer.bind();
    render::UiOverlay overlay;
    overlay.mirrored = mirrored;
    o->renderer->draw(engine, width, height, engine.clock().deltaTime, overlay);
    *rgba = o->framebuffer.readOpaqueRgba();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // offscreen() may have switched contexts even when it or the resize failed, so this does not
  // depend on ok.
  if (context) SDL_GL_MakeCurrent(window, context);
  return ok;
}

}  // namespace bs
