/*
 * Keeps one hidden window with a GLES 3.0 context for the whole process and tells which renderer
 * is at work. The first request creates the pair; later ones reuse it or report the stored error
 * again. The renderer queries read whichever context is current, so one has to be made current
 * before them.
 */
#include "app/desktop/gl_context.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "app/render/gl.h"

namespace bs::render {

namespace {

struct HiddenContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;
};

HiddenContext create() {
  HiddenContext h;
  // Video that is already running keeps its driver; the choice below is only for a start made
  // here.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // A caller's own choice of driver wins; otherwise draw without any display, in software.
    if (!std::getenv("SDL_VIDEODRIVER")) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      // The last argument, 0, keeps a value the environment already has.
      setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      h.error = std::string("cannot start SDL video: ") + SDL_GetError();
      return h;
    }
  }
  // SDL uses these attributes when it creates the window and the context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  h.window = SDL_CreateWindow("beamstrike offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!h.window) {
    h.error = std::string("cannot create a hidden window: ") + SDL_GetError();
    return h;
  }
  h.context = SDL_GL_CreateContext(h.window);
  if (!h.context) {
    h.error = std::string("cannot create a GLES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(h.window);
    // Cleared so that the returned struct does not hold a destroyed window.
    h.window = nullptr;
  }
  return h;
}

}  // namespace

bool makeOffscreenContextCurrent(std::string* error) {
  // Initialised once, on the first call, so a failed creation is not tried again.
  static HiddenContext hidden = create();
  if (!hidden.context) {
    if (error) *error = hidden.error;
    return false;
  }
  // Done on every call, since another context may have become current in between.
  if (SDL_GL_MakeCurrent(hidden.window, hidden.context) != 0) {
    if (error) *error = std::string("cannot make the hidden context current: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool softwareRenderer() {
  const GLubyte* name = glGetString(GL_RENDERER);
  // glGetString can return null, which must not reach std::string.
  std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

std::string currentRendererName() {
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  std::string out = renderer ? reinterpret_cast<const char*>(renderer) : "?";
  if (version) out += std::string(", ") + reinterpret_cast<const char*>(version);
  return out;
}

}  // namespace bs::render
