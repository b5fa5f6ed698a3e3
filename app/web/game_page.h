#pragma once
// The game on its page: a WebGL2 context on the canvas, the browser's animation-frame loop, the canvas sized to
// the screen at the device's pixel ratio times the render scale, input and sound, and what a phone does to a page
// (hidden, shown, the context lost and given back).
//
// Three ways to run, picked by the address:
//   play (the default)  frames follow the animation-frame clock, as the desktop window's follow the display;
//   "?driver"           frames run only when window.beamstrike.command asks, as with `beamstrike --headless`;
//                       the loop only draws;
//   "?autoplay"         the bot plays the thirty missions as fast as frames go, with a picture now and then;
//   "?heaviest"         the heaviest moment of a mission (bench/heaviest_moment.h), one fixed step of the game a
//                       frame as at 60 frames a second, drawn as fast as the browser gives frames: its benchmark.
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

  render::GlRenderer* renderer() { return renderer_.get(); }
  double renderScale() const { return scale_.scale(); }
  int framesDrawn() const { return framesDrawn_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void resize();
  void draw();
  // The bot's frames write hundreds of log lines a second, and a console call for each costs more than the frames
  // when developer tools listen (as in the tests and benchmarks): the lines of a slice go to the console as one.
  void echoLogSlice();

  Engine& engine_;
  PageMode mode_;
  float dt_;
  InputRouter router_;
  PageInput input_;
  RenderScale scale_;
  std::unique_ptr<render::GlRenderer> renderer_;
  int context_ = 0;
  bool lost_ = false;
  bool hidden_ = false;
  int width_ = 0, height_ = 0;
  double cssToPixels_ = 1;
  double lastFrameMs_ = -1, lastPictureMs_ = -1;
  autoplay::Autoplay* bot_ = nullptr;
  bool botReported_ = false;
  std::size_t echoed_ = 0;  // log lines written before this one are on the console
  int framesDrawn_ = 0;
  std::string drawnScene_;  // the scene of the last frame drawn: the page notes the first frame of each
};

// The page's game, for the screenshot and the driver's calls from the page.
GamePage* gamePage();

}  // namespace bs::web
