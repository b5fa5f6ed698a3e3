/*
 * Opens a window with a GLES context and runs the game in it, frame by frame, until it is closed,
 * the game quits or a set limit is reached. Each pass drains SDL's events into the router and the
 * pads, settles whether the mouse is captured, and advances the game by the time passed. Rumble,
 * saved controls and sound then follow from the result, and the picture is drawn and swapped last.
 * Loop holds the state carried between frames; Window owns the SDL handles and must outlive it.
 */
#include "app/desktop/window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/desktop/audio_output.h"
#include "app/desktop/frame_rate.h"
#include "app/desktop/gl_context.h"
#include "app/audio/audio_sync.h"
#include "app/render/gl_renderer.h"
#include "app/settings/controls.h"
#include "app/settings/controls_keeper.h"
#include "app/window/gamepad.h"
#include "app/window/input_router.h"
#include "app/window/pause_hook.h"
#include "app/desktop/sdl_gamepad.h"
#include "app/window/shown_frame.h"
#include "app/window/touch_overlay.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"

namespace bs {

namespace {

constexpr float kLongestFrame = 0.1f;  // after a stall the game slows down rather than jumping ahead

// Owns the SDL handles and frees them in reverse order of their making: the context, its window,
// then the subsystems. open() can stop half way, so each handle is checked first.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool pads = false;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

bool open(Window& w, const WindowOptions& options) {
  // Touches are handled as touches; SDL must not also turn them into mouse clicks, nor clicks into touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "beamstrike: cannot start SDL video: %s\n", SDL_GetError());
    return false;
  }
  // Pads plugged in now arrive as events once the loop runs; without the subsystem the game plays without them.
  w.pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!w.pads) std::fprintf(stderr, "beamstrike: playing without gamepads: %s\n", SDL_GetError());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  using Multisample = WindowOptions::Multisample;
  // By default this tries 4 samples, then 0. The attributes come before the window on each pass
  // because SDL chooses the window's pixel format from them.
  for (int samples : {options.multisample == Multisample::Never ? 0 : 4, 0}) {  // smooth edges where the driver has them
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (w.window) w.context = SDL_GL_CreateContext(w.window);
    // The context is made current before softwareRenderer() is asked about it. Dropping the
    // context here makes the pass count as failed, so the next one opens a window without samples.
    if (w.context && samples && options.multisample == Multisample::OnHardware &&
        SDL_GL_MakeCurrent(w.window, w.context) == 0 && render::softwareRenderer()) {
      SDL_GL_DeleteContext(w.context);  // open again without the samples
      w.context = nullptr;
    }
    if (w.context) break;
    if (w.window) SDL_DestroyWindow(w.window);
    w.window = nullptr;
  }
  if (!w.context) {
    std::fprintf(stderr, "beamstrike: cannot open a window with OpenGL ES 3.0: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(w.window, w.context);
  // -1 asks for adaptive sync, which swaps a late frame at once; where that is refused, 1 waits
  // for each refresh.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

// Window coordinates to drawable pixels (they differ on high-density screens).
Vec2 toPixels(SDL_Window* window, int x, int y) {
  // With a window 1280 wide and a drawable 2560 wide, x = 100 becomes 200. The divisors are held
  // to at least 1, so a window of size 0 cannot divide by zero.
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  return {static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
          static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
}

bool skipsIntro(const SDL_Keysym& key) {
  bool enter = (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && !(key.mod & KMOD_ALT);  // Alt+Enter: fullscreen
  return enter || key.sym == SDLK_SPACE || key.sym == SDLK_ESCAPE;
}

KeyMove heldKeys() {
  // Reads the state of the whole keyboard rather than following single events, so letting go of W
  // while Up is still down keeps the move going. Scancodes name key positions, so the WASD block
  // stays in place on other layouts.
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  return {k[SDL_SCANCODE_W] || k[SDL_SCANCODE_UP], k[SDL_SCANCODE_S] || k[SDL_SCANCODE_DOWN],
          k[SDL_SCANCODE_A] || k[SDL_SCANCODE_LEFT], k[SDL_SCANCODE_D] || k[SDL_SCANCODE_RIGHT]};
}

class Loop {
 public:
  Loop(Engine& engine, Window& w, const std::string& controlsFile)
      : engine_(engine), w_(w), router_(engine, input()), pad_(engine, router_), sdlPads_(pad_),
        keeper_(engine, controlsFile.empty() ? ControlSettings{} : loadControls(controlsFile),
                [controlsFile](const ControlSettings& c) {
                  if (!controlsFile.empty()) saveControls(controlsFile, c);
                }) {}

  // Handles one event; false when the window is to close.
  bool handle(const SDL_Event& e) {
    if (sdlPads_.handle(e)) return true;
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        // Key and button releases may go to another window from here on, so everything held is let
        // go now. The pause is asked for only while time runs, since a second one would stack up.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          router_.releaseAll();
          pad_.releaseAll();
          if (engine_.timeScale() > 0) requestPause(engine_);
        }
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) minimised_ = false;
        break;
      case SDL_KEYDOWN:
        // Repeats of a held key would otherwise flip Tab or fullscreen over and over.
        if (e.key.repeat) break;
        // Space, Enter and Escape skip the first mission's intro, as a tap does.
        if (skipsIntro(e.key.keysym) && router_.skipIntro()) break;
        // Escape pauses a running game; pausing the pause screen again would only stack it up.
        if (e.key.keysym.sym == SDLK_ESCAPE && !router_.leaveReplay() && engine_.timeScale() > 0) requestPause(engine_);
        if (e.key.keysym.sym == SDLK_F11 ||
            (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
          toggleFullscreen();
        if (e.key.keysym.sym == SDLK_TAB) cursorFreed_ = !cursorFreed_;
        if (e.key.keysym.sym == SDLK_SPACE) router_.jump(true);
        // Presses count only in play, but the releases under SDL_KEYUP are passed on regardless,
        // so a beam held while a menu opens still ends.
        if (e.key.keysym.sym == SDLK_f && router_.inPlay()) router_.fire(true);
        if (e.key.keysym.sym == SDLK_e && router_.inPlay()) router_.ultra(true);
        if (!router_.inPlay()) changeControls(e.key.keysym.sym);
        router_.keys(heldKeys());
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_SPACE) router_.jump(false);
        if (e.key.keysym.sym == SDLK_f) router_.fire(false);
        if (e.key.keysym.sym == SDLK_e) router_.ultra(false);
        router_.keys(heldKeys());
        break;
      case SDL_MOUSEMOTION:
        // Captured, only the relative movement matters and goes on unscaled; free, the pointer
        // needs a position in drawable pixels.
        if (SDL_GetRelativeMouseMode()) router_.mouseLook({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
        else router_.pointerMove(InputRouter::kMouse, toPixels(w_.window, e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Captured, the left button fires and the right one fires the ultra beam; free, a click presses a button.
        if (SDL_GetRelativeMouseMode()) mouseFire(e.button.button, true);
        else if (e.button.button == SDL_BUTTON_LEFT)
          router_.pointerDown(InputRouter::kMouse, toPixels(w_.window, e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // Sent whether or not the mouse is captured, so a button pressed under capture and
        // released after it does not keep firing.
        mouseFire(e.button.button, false);
        if (e.button.button == SDL_BUTTON_LEFT) router_.pointerUp(InputRouter::kMouse, toPixels(w_.window, e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN: router_.pointerDown(static_cast<int64_t>(e.tfinger.fingerId), finger(e)); break;
      case SDL_FINGERMOTION: router_.pointerMove(static_cast<int64_t>(e.tfinger.fingerId), finger(e)); break;
      case SDL_FINGERUP: router_.pointerUp(static_cast<int64_t>(e.tfinger.fingerId), finger(e)); break;
      default: break;
    }
    return true;
  }

  void mouseFire(Uint8 button, bool down) {
    if (button == SDL_BUTTON_LEFT) router_.fire(down);
    if (button == SDL_BUTTON_RIGHT) router_.ultra(down);
  }

  // SDL gives touches as fractions of the window: 0.5 across a screen 1920 pixels wide is 960. The
  // size is the one run() set at the start of the frame.
  Vec2 finger(const SDL_Event& e) const { return {e.tfinger.x * router_.screen().x, e.tfinger.y * router_.screen().y}; }

  // In menus and on the pause screen: [ and ] turn the look sensitivity down and up, I inverts the look, L swaps
  // to the left-handed layout and back. The keeper saves each change after the frame.
  void changeControls(SDL_Keycode key) {
    ControlSettings& c = engine_.controls();
    // The reference changes the engine's live settings, so this copy is what tells a real change
    // from an unrelated key or a step that had no effect.
    ControlSettings before = c;
    if (key == SDLK_RIGHTBRACKET) c.lookSensitivity = steppedLookSensitivity(c.lookSensitivity, +1);
    if (key == SDLK_LEFTBRACKET) c.lookSensitivity = steppedLookSensitivity(c.lookSensitivity, -1);
    if (key == SDLK_i) c.invertLook = !c.invertLook;
    if (key == SDLK_l) c.leftHanded = !c.leftHanded;
    if (c == before) return;
    log().write(fmt::format("controls: look_sensitivity = {}, invert_look = {}, left_handed = {}", c.lookSensitivity,
                            c.invertLook, c.leftHanded));
  }

  void toggleFullscreen() {
    bool full = SDL_GetWindowFlags(w_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  int run(const WindowOptions& options) {
    router_.setWatch(options.watch);
    // A local of run(), so it is destroyed while the window's context still exists.
    render::GlRenderer renderer;
    std::string error;
    if (!renderer.init(&error)) {
      std::fprintf(stderr, "beamstrike: cannot set up drawing: %s\n", error.c_str());
      return 1;
    }
    audio::AudioOutput sound;
    audio::AudioSync soundSync;
    // Missing sound does not stop the game: the loop checks isOpen() before it touches the mixer.
    if (options.audio && !sound.open(&error)) std::fprintf(stderr, "beamstrike: playing without sound: %s\n", error.c_str());

    // Without a swap that waits for the display, wait by hand for its next refresh.
    paceByHand_ = options.vsync && SDL_GL_GetSwapInterval() == 0;
    // Used by pace(); when the display reports no rate, the default of 60 stays.
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w_.window), &mode) == 0 && mode.refresh_rate > 0)
      refreshRate_ = mode.refresh_rate;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto since = [frequency](Uint64 from) {
      return static_cast<double>(SDL_GetPerformanceCounter() - from) / frequency;
    };
    std::optional<FrameRateMeter> meter;
    if (options.measureSeconds > 0) meter.emplace(options.measureSeconds);
    const Uint64 measureStart = last;
    for (int frame = 0; options.maxFrames == 0 || frame < options.maxFrames; ++frame) {
      int dw = 0, dh = 0;
      // Read again each frame, before the events, because touch positions are scaled by this size
      // and the window can be resized.
      SDL_GL_GetDrawableSize(w_.window, &dw, &dh);
      router_.setScreen({static_cast<float>(dw), static_cast<float>(dh)});
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (!handle(e)) return 0;
      // The mouse looks around while walking; menus, the pause screen and any panel that wants a click get the
      // cursor back. Tab frees it for one stretch of play only: the next mission captures it again.
      if (!router_.inPlay()) cursorFreed_ = false;
      bool focused = SDL_GetWindowFlags(w_.window) & SDL_WINDOW_INPUT_FOCUS;
      bool capture = router_.wantsMouseLook() && !cursorFreed_ && focused;
      // Acts only on a change. The beams are let go first, as a mouse button means something else
      // once the mode has switched.
      if (capture != static_cast<bool>(SDL_GetRelativeMouseMode())) {
        router_.fire(false);
        router_.ultra(false);
        SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
      }

      Uint64 now = SDL_GetPerformanceCounter();
      // A frame of 16 ms gives 0.016, while a stall of 3 s gives 0.1. A fixedDt above 0 replaces
      // the result, clamp included.
      float dt = std::clamp(static_cast<float>(static_cast<double>(now - last) / frequency), 0.0f, kLongestFrame);
      if (options.fixedDt > 0) dt = options.fixedDt;
      last = now;
      // The pads and then the router are ticked before the game's step, and beforeFrame runs last,
      // right ahead of it.
      pad_.tick(dt);
      router_.tick();
      if (options.beforeFrame) options.beforeFrame();
      FrameParts parts;
      float covered = runShownFrame(engine_, options.watch, dt);
      parts.game = since(now);
      if (std::optional<Buzz> buzz = haptics_.after(engine_, router_.watchingReplay())) sdlPads_.rumble(feelOf(*buzz));
      keeper_.keep();
      // Checked after keep(), so a control changed in the game's last frame still reaches the
      // keeper.
      if (engine_.quitRequested()) return 0;
      audio::AudioSync::prepare(engine_.scene());  // a new scene's sounds made before the sound card is held up
      if (sound.isOpen()) sound.withMixer([&](audio::Mixer& m) { soundSync.update(engine_, m); });

      // Skips only the drawing: input, the game's step and sound above have already run. The frame
      // still counts towards maxFrames.
      if (minimised_) {
        SDL_Delay(16);  // nothing to show; keep the game ticking gently
        continue;
      }
      render::UiOverlay overlay = touchOverlay(router_, pad_);
      overlay.touchButtonsHidden = !router_.touchButtonsShown(capture);
      // Restarts at 0 in the frame where the capture changes, then grows by dt, so hintAlpha()
      // sees how long the present hint has been up.
      hintShownFor_ = capture == hintCapture_ ? hintShownFor_ + dt : 0;
      hintCapture_ = capture;
      overlay.hintAlpha = hintAlpha(hintShownFor_);
      if (capture) overlay.hint = "Mouse captured: click fires, right click the ultra beam, Tab frees the cursor";
      else if (router_.inPlay() && cursorFreed_) overlay.hint = "Cursor free: Tab captures the mouse again";
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      renderer.setQuality(render::qualityOf(engine_.controls()));
      Uint64 drawStart = SDL_GetPerformanceCounter();
      renderer.draw(engine_, dw, dh, covered, overlay);
      // glFinish waits until the GPU is done; without it, queued drawing could be counted as time
      // spent presenting. It runs only when measuring, as the wait costs speed.
      if (meter) glFinish();  // the drawing told apart from the present
      parts.draw = since(drawStart);
      Uint64 presentStart = SDL_GetPerformanceCounter();
      SDL_GL_SwapWindow(w_.window);
      parts.present = since(presentStart);
      // last already holds this frame's start, so the wait covers what is left of the whole frame
      // and not just of the drawing.
      if (paceByHand_) pace(last, frequency);
      if (meter) {
        if (std::optional<std::string> second = meter->shown(since(measureStart), parts)) std::puts(second->c_str());
        if (meter->done()) {
          std::puts(meter->summary().c_str());
          // The meter has finished, so the lines are pushed out before the window closes, even
          // when stdout is a buffered pipe.
          std::fflush(stdout);
          return 0;
        }
      }
    }
    return 0;
  }

 private:
  // Members are built in this order: pad_ takes router_ and sdlPads_ takes pad_, so each must stay
  // below the one it refers to.
  Engine& engine_;
  Window& w_;
  InputRouter router_;
  Gamepad pad_;
  SdlGamepads sdlPads_;
  HapticsWatch haptics_;
  ControlsKeeper keeper_;
  void pace(Uint64 frameStart, double frequency) const {
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    // At 60 Hz a frame that took 10 ms leaves 6.67 ms, and the cast makes that a delay of 6. A
    // late frame gives a negative wait, which the test below keeps away from the unsigned cast.
    double wait = 1.0 / refreshRate_ - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }

  bool minimised_ = false;
  bool paceByHand_ = false;
  int refreshRate_ = 60;
  bool cursorFreed_ = false;
  bool hintCapture_ = false;  // the capture the hint line was last shown for
  float hintShownFor_ = 0;    // seconds since it changed
};

}  // namespace

int runWindowed(Engine& engine, const WindowOptions& options) {
  // Declared before the loop so that it is destroyed after it, on the early return too.
  Window w;
  if (!open(w, options)) return 1;
  Loop loop(engine, w, options.controlsFile);
  int result = loop.run(options);
  SDL_SetRelativeMouseMode(SDL_FALSE);
  // The router was writing to this shared input, so it is cleared lest a key held at the end carry
  // over to whatever runs next.
  input() = PlayerInput{};
  return result;
}

}  // namespace bs
