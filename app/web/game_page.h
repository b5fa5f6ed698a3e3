#pragma once
// The game on its page: a WebGL2 context on the canvas, the browser's animation-frame loop, the canvas sized to
// the screen at the device's pixel ratio (over a 3D view at no less than a pixel to a CSS pixel: the interface is
// drawn at the canvas's size, the 3D view under it at the render scale), input and sound, and what a phone does to
// a page (hidden, shown, the context lost and given back).
//
// Three ways to run, picked by the address:
//   play (the default)  frames follow the animation-frame clock, as the desktop window's follow the display;
//   "?driver"           frames run only when window.beamstrike.command asks, as with `beamstrike --headless`;
//                       the loop only draws, and only a picture that changed;
//   "?autoplay"         the bot plays the thirty missions as fast as frames go, with a picture now and then;
//   "?heaviest"         the heaviest fight that is played (app/moments/played_moment.h), one fixed step of the game a
//                       frame as at 60 frames a second, drawn as fast as the browser gives frames: its benchmark.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/render/gl_renderer.h"
#include "app/web/page_input.h"
#include "app/web/render_scale.h"
#include "app/window/input_router.h"

namespace bs {
class Engine;
}
namespace bs::autoplay {
class Autoplay;
}
namespace bs::replay {
class WatchPace;
}

namespace bs::web {

enum class PageMode { Play, Driver, Autoplay, Heaviest };

class GamePage {
 public:
  GamePage(Engine& engine, PageMode mode, float dt);
  ~GamePage();
  // Makes the context and the renderer and starts listening; false with a reason.
  bool open(std::string* error);
  // Starts the animation-frame loop.
  void run(autoplay::Autoplay* bot);
  // One animation frame at `nowMs` (the page's clock).
  bool animationFrame(double nowMs);
  // The bot's frames for a slice of wall time, in a task of its own; the next slice follows in the next task, and
  // the page's animation frames come between (a picture now and then).
  void botSlice();
  void hidden(bool isHidden);
  void focusLost();
  void contextLost();
  void contextRestored();

  // Runs after each frame the page runs itself (the program keeps the player's controls there).
  void setAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
  // Runs before each frame of the heaviest moment (the moment's fire button held).
  void setBeforeFrame(std::function<void()> beforeFrame) { beforeFrame_ = std::move(beforeFrame); }
  // After a frame of the game the page did not run itself (the driver's): a buzz for a hit or a kill.
  void afterGameFrame() { input_.afterFrame(); }
  // The pace of the replays watched on the page, whose controls it shows and serves.
  void setWatch(replay::WatchPace* pace);
  render::GlRenderer* renderer() { return renderer_.get(); }
  double renderScale() const { return scale_.scale(); }
  // The 3D view held at `scale` of the screen's pixels on each side (app/web/render_scale.h).
  void holdRenderScale(double scale) { scale_.hold(scale); }
  int framesDrawn() const { return framesDrawn_; }
  int width() const { return width_; }
  const Insets& safeArea() const { return router_.safeArea(); }
  int height() const { return height_; }

 private:
  void resize();
  // Whether the scene shows a 3D view (a mission), whose cost the render scale keeps down.
  bool drawsWorld() const;
  void draw();
  bool pictureDue(double nowMs) const;
  // The page writes the log's new lines to the console once a frame (the bot's page once a slice), a message for
  // each run of lines of one level: a message a line would cost the bot's run a tenth of its time.
  void echoLog();

  Engine& engine_;
  PageMode mode_;
  float dt_;
  float covered_ = 0;  // the game time the last frame shown covered
  replay::WatchPace* watch_ = nullptr;
  InputRouter router_;
  PageInput input_;
  RenderScale scale_;
  std::unique_ptr<render::GlRenderer> renderer_;
  int context_ = 0;
  bool hidden_ = false;
  int width_ = 0, height_ = 0;
  double cssToPixels_ = 1;
  double interfaceScale_ = 1;  // of the screen's pixels on each side, the canvas's and the interface's
  bool judging_ = false;       // the render scale is judging this mission's frames
  double lastFrameMs_ = -1, lastPictureMs_ = -1;
  // What the last picture showed: the game's frame, drawn by which renderer, at what size.
  // What a drawn picture showed: another frame, context, size or safe area needs another picture.
  struct Picture {
    int64_t frame = -1;
    const render::GlRenderer* renderer = nullptr;
    int width = 0, height = 0;
    Insets safe;
    bool operator==(const Picture&) const = default;
  };
  Picture showing() const;
  Picture drawn_;
  std::function<void()> beforeFrame_, afterFrame_;
  autoplay::Autoplay* bot_ = nullptr;
  double botStartedMs_ = 0;
  std::size_t echoed_ = 0;  // lines of the log written to the console
  bool botReported_ = false;
  int framesDrawn_ = 0;
  std::string drawnScene_;  // the scene of the last frame drawn: the page notes the first frame of each
};

// The page's game, for the screenshot and the driver's calls from the page.
GamePage* gamePage();

}  // namespace bs::web
