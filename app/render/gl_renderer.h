#pragma once
// Draws a frame of the running game into the bound framebuffer: the 3D scene from its main camera, then its
// canvases. It needs a current GLES 3.0 context; the same code serves the window, screenshots and WebGL2.
#include <memory>
#include <string>

#include "app/render/font.h"
#include "app/render/framebuffer.h"
#include "app/render/watch_bar.h"
#include "app/render/ui_pass.h"
#include "app/render/world_pass.h"
#include "platform/ui/layout.h"

namespace bs {
class Engine;
class Button;
}  // namespace bs

namespace bs::render {

// What the window adds over the game's own UI.
struct UiOverlay {
  const Button* pressed = nullptr;  // the button under a finger or the mouse, drawn pressed
  bool joystick = false;            // the floating touch joystick, while a finger holds it
  Vec2 joystickBase{}, joystickKnob{};
  float joystickRadius = 0;
  bool mirrored = false;  // the left-handed layout: the UI drawn mirrored, as taps find it
  Insets safeArea;        // the screen's safe area in window pixels, which the UI is drawn inside
  bool cursor = false;    // a pad's pointer, in window pixels
  Vec2 cursorAt{};
  float cursorRadius = 0;
  const char* hint = nullptr;  // a line along the bottom: whether the mouse is captured, and how to change that
  float hintAlpha = 1;         // it fades once read
  bool touchButtonsHidden = false;  // the mission's fire and ultra buttons left off: the mouse fires
  WatchBar watch;              // a replay's controls while it is watched
};

class GlRenderer {
 public:
  // Compiles the programs and bakes the font; false with a reason when that fails.
  bool init(std::string* error, const std::string& fontPath = kDefaultFontPath);
  // `dt` is the game time the frame covers (particles move by it). `worldScale` below 1 draws the 3D view with
  // that many of the pixels on each side and stretches it over the picture, and the interface over it at the
  // picture's full size, sharp whatever the 3D view costs.
  void draw(const Engine& engine, int width, int height, float dt, const UiOverlay& overlay = {},
            float worldScale = 1);
  const WorldStats& stats() const { return world_.stats(); }
  void setQuality(const GraphicsQuality& q) { world_.setQuality(q); }
  const GraphicsQuality& quality() const { return world_.quality(); }

 private:
  void drawUi(const Scene& scene, int width, int height, const UiOverlay& overlay);
  void drawWatchBar(Vec2 window, const UiOverlay& overlay);

  // Draws the world at `worldScale` into `scaled_` and stretches it over the bound framebuffer.
  void drawScaledWorld(const Scene& scene, int width, int height, float dt, float worldScale);

  FontAtlas font_;
  WorldPass world_;
  Framebuffer scaled_;
  UiPass ui_;
};

}  // namespace bs::render
