#include "app/web/game_page.h"

#include <emscripten.h>
#include <emscripten/console.h>
#include <emscripten/html5.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/report.h"
#include "app/replay/watch_pace.h"
#include "app/render/gl.h"
#include "app/web/page.h"
#include "app/web/page_audio.h"
#include "app/window/shown_frame.h"
#include "app/window/pause_hook.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

namespace bs::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kLongestFrame = 0.1;        // after a stall the game slows down rather than jumping ahead
constexpr double kBotSliceMs = 200;          // the bot's frames per task, in wall time
constexpr double kBotPictureEveryMs = 250;   // and how often its game is drawn meanwhile
constexpr int kBotFramesPerClockReading = 16;  // reading the clock is a call out to the page, a tenth of a frame

GamePage* thePage = nullptr;

GamePage& of(void* data) { return *static_cast<GamePage*>(data); }

EM_BOOL onAnimationFrame(double now, void* data) { return of(data).animationFrame(now); }
void onBotSlice(void* data) { of(data).botSlice(); }
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  of(data).hidden(e->hidden);
  return EM_FALSE;
}
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* data) {
  of(data).focusLost();
  return EM_FALSE;
}
EM_BOOL onContextLost(int, const void*, void* data) {
  of(data).contextLost();
  return EM_TRUE;  // prevents the default, which is what lets the browser give the context back
}
EM_BOOL onContextRestored(int, const void*, void* data) {
  of(data).contextRestored();
  return EM_TRUE;
}

}  // namespace

GamePage* gamePage() { return thePage; }

GamePage::GamePage(Engine& engine, PageMode mode, float dt)
    : engine_(engine), mode_(mode), dt_(dt), router_(engine, input()), input_(engine, router_) {
  thePage = this;
}

GamePage::~GamePage() { thePage = nullptr; }

bool GamePage::open(std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  // No multisampling: at a phone's pixel density the render scale spends the same fill rate better, and in
  // software (the benchmarks' SwiftShader) four samples a pixel halve the frame rate of the heaviest moment.
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) {
    *error = "this browser has no WebGL2";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<render::GlRenderer>();
  if (!renderer_->init(error)) return false;
  input_.listen();
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onBlur);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, onContextRestored);
  resize();
  return true;
}

void GamePage::setWatch(replay::WatchPace* pace) {
  watch_ = pace;
  router_.setWatch(pace);
}

void GamePage::run(autoplay::Autoplay* bot) {
  bot_ = bot;
  botStartedMs_ = emscripten_get_now();
  emscripten_request_animation_frame_loop(onAnimationFrame, this);
  if (mode_ == PageMode::Autoplay && bot_) bs_soon(onBotSlice, this);
}

bool GamePage::drawsWorld() const { return engine_.scene() && Camera::main(*engine_.scene()); }

void GamePage::resize() {
  double cssWidth = 0, cssHeight = 0, ratio = 1, insets[4] = {};
  bs_canvas_metrics(&cssWidth, &cssHeight, &ratio, insets);
  scale_.screen(cssWidth * ratio, cssHeight * ratio);
  // Outside a mission (the menus, the result screens) the interface is drawn at the screen's every pixel. Over a
  // 3D view it keeps at least one pixel to a CSS pixel, however small the view under it has had to go: every pixel
  // of the canvas costs a software GPU its clear, its stretch and its showing, and at every pixel a mission's
  // heaviest moment ran at a third of its frame rate.
  interfaceScale_ = drawsWorld() ? std::clamp(scale_.scale(), 1.0 / std::max(ratio, 1.0), 1.0) : 1.0;
  cssToPixels_ = ratio * interfaceScale_;
  int w = std::max(1, static_cast<int>(std::lround(cssWidth * cssToPixels_)));
  int h = std::max(1, static_cast<int>(std::lround(cssHeight * cssToPixels_)));
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    bs_set_canvas_size(w, h);
  }
  auto px = [&](double css) { return static_cast<float>(css * cssToPixels_); };
  router_.setScreen({static_cast<float>(width_), static_cast<float>(height_)},
                    {px(insets[0]), px(insets[1]), px(insets[2]), px(insets[3])});
  input_.tick(static_cast<float>(cssToPixels_));
}

bool GamePage::animationFrame(double nowMs) {
  double seconds = lastFrameMs_ < 0 ? 0 : (nowMs - lastFrameMs_) / 1000.0;
  lastFrameMs_ = nowMs;
  // Only a mission's frames say what the 3D view costs; the first second of each mission is not judged (its
  // shaders are compiled then, and a menu drawn at every pixel came before it).
  bool world = drawsWorld();
  if (world && !judging_) scale_.judgeAfresh();
  judging_ = world;
  if (mode_ != PageMode::Autoplay && world) scale_.frame(seconds);
  resize();
  // Held upright, the page covers the game with its "turn your phone" notice: a running mission pauses under it.
  if (mode_ == PageMode::Play && bs_turn_notice_shown() && router_.inPlay()) focusLost();
  float dt = static_cast<float>(std::clamp(seconds, 0.0, kLongestFrame));
  input_.frame(dt);
  router_.tick();
  covered_ = engine_.clock().deltaTime;
  if (mode_ == PageMode::Play) covered_ = runShownFrame(engine_, watch_, dt);
  if (mode_ == PageMode::Heaviest) {
    if (beforeFrame_) beforeFrame_();
    engine_.frame(covered_ = dt_);
  }
  if (afterFrame_ && (mode_ == PageMode::Play || mode_ == PageMode::Heaviest)) afterFrame_();
  input_.afterFrame();
  pageAudio().update(engine_);
  echoLog();
  if (pictureDue(nowMs)) {
    draw();
    lastPictureMs_ = nowMs;
    drawn_ = showing();
  }
  return EM_TRUE;
}

GamePage::Picture GamePage::showing() const {
  return {engine_.clock().frameCount, renderer_.get(), width_, height_, router_.safeArea()};
}

bool GamePage::pictureDue(double nowMs) const {
  switch (mode_) {
    case PageMode::Play:
    case PageMode::Heaviest: return true;
    // The driver's game changes only when a command runs frames; drawing the same picture again at every
    // animation frame would keep a core busy in a software renderer for nothing.
    case PageMode::Driver: return drawn_ != showing();
    case PageMode::Autoplay: return lastPictureMs_ < 0 || nowMs - lastPictureMs_ >= kBotPictureEveryMs;
  }
  return true;
}

// The bot's frames in tasks of their own, one after the other, with the page's animation frames (its pictures)
// between them.
void GamePage::botSlice() {
  double began = emscripten_get_now();
  for (int n = 0; !bot_->finished() && !engine_.quitRequested(); ++n) {
    if (n % kBotFramesPerClockReading == 0 && emscripten_get_now() - began >= kBotSliceMs) break;
    engine_.frame(dt_);
    input_.afterFrame();  // a buzz for each hit or kill, not one for a slice
  }
  if (afterFrame_) afterFrame_();
  echoLog();
  if (!bot_->finished() && !engine_.quitRequested()) {
    bs_soon(onBotSlice, this);
    return;
  }
  if (botReported_) return;
  // The lines `beamstrike --headless --autoplay` ends with.
  botReported_ = true;
  if (!bot_->finished()) bs_autoplay_line((bot_->summary() + " (stopped before the end)").c_str());
  std::string table = autoplay::reportTable(bot_->results());
  for (std::size_t at = 0, end; (end = table.find('\n', at)) != std::string::npos; at = end + 1)
    bs_autoplay_line(table.substr(at, end - at).c_str());
  double wall = (emscripten_get_now() - botStartedMs_) / 1000.0;
  bs_autoplay_line(fmt::format("autoplay: {:.2f} s of wall time", wall).c_str());
  bs_moment("autoplay done");
  bs_autoplay_done(bot_->allWon() ? 1 : 0);
}

void GamePage::echoLog() {
  const std::vector<std::string>& lines = log().lines();
  const std::vector<LogLevel>& levels = log().levels();
  std::size_t written = log().dropped() + lines.size();
  if (written < echoed_) echoed_ = 0;  // the log was cleared
  std::size_t fresh = std::min(written - echoed_, lines.size());
  echoed_ = written;
  // One message for each run of lines of one level, in order: the game's own lines as debug messages (the console
  // shows them at its verbose level), notices as warnings.
  for (std::size_t i = lines.size() - fresh; i < lines.size();) {
    LogLevel level = levels[i];
    std::string text = lines[i];
    for (++i; i < lines.size() && levels[i] == level; ++i) text += '\n' + lines[i];
    if (level == LogLevel::Debug) EM_ASM({ console.debug(UTF8ToString($0)); }, text.c_str());
    else EM_ASM({ console.warn(UTF8ToString($0)); }, text.c_str());
  }
}

void GamePage::draw() {
  if (!renderer_) return;  // no context to draw with (lost, and not back yet)
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The player's choice, and below it what the page falls back to by itself when frames run late.
  renderer_->setQuality({scale_.shadows() && render::qualityOf(engine_.controls()).shadows});
  renderer_->draw(engine_, width_, height_, covered_, input_.overlay(),
                  static_cast<float>(scale_.scale() / interfaceScale_));
  ++framesDrawn_;
  if (engine_.scene() && engine_.scene()->name() != drawnScene_) {
    drawnScene_ = engine_.scene()->name();
    bs_moment(("first frame " + drawnScene_).c_str());
  }
}

void GamePage::focusLost() {
  input_.releaseAll();
  // A replay being watched plays its own input (its pause would be turned away) and keeps the pace it was given.
  bool watching = watch_ && watch_->watching();
  if (mode_ == PageMode::Play && engine_.timeScale() > 0 && !watching) {
    requestPause(engine_);
    engine_.frame(0);  // the pause lands now, not when the page next draws a frame
  }
}

void GamePage::hidden(bool isHidden) {
  if (isHidden) {
    // Leaving the page pauses a mission as a lost focus does on the desktop, silences it and writes the store out.
    focusLost();
    bs_store_flush();
  }
  if (isHidden != hidden_) bs_audio_resume(isHidden ? 0 : 1);
  hidden_ = isHidden;
  lastFrameMs_ = -1;  // the time away is not a frame
}

void GamePage::contextLost() {
  // The old renderer's programs, buffers and textures went with the context; letting it go now frees their names
  // (deleting them on a lost context does nothing in the browser), and a picture asked for meanwhile says there is
  // no context instead of drawing into nothing.
  renderer_.reset();
  log().write("page: the drawing context was lost; the game goes on and is drawn again when it comes back");
}

void GamePage::contextRestored() {
  // The same context, empty: a new renderer makes everything again. It needs nothing beyond WebGL2 itself, so no
  // extension has to be asked for again.
  emscripten_webgl_make_context_current(context_);
  auto fresh = std::make_unique<render::GlRenderer>();
  std::string error;
  if (!fresh->init(&error)) {
    log().write("page: the drawing context came back but cannot be drawn with: " + error);
    return;
  }
  renderer_ = std::move(fresh);
  log().write("page: the drawing context is back");
}

}  // namespace bs::web
