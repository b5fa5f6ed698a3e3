/*
 * Composes one frame into whatever framebuffer is bound: the world pass first, then the interface
 * on top of it. With no scene the frame is only a cleared background. A world scale below 1 sends
 * the 3D view through the offscreen scaled_ buffer and a stretching blit, while the interface
 * still goes straight to the target at full size. Interface shapes gather in ui_ between begin and
 * flush, and that batch is cut wherever a 3D model has to sit between two layers of it. init must
 * have succeeded before draw is called.
 */
#include "app/render/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/model_view.h"
#include "platform/ui/ui.h"

namespace bs::render {

namespace {

// How a button shows that it can or cannot be pressed, and that a finger is on it.
constexpr Color kDisabledTint{0.55f, 0.55f, 0.55f, 0.6f};
constexpr Color kPressedTint{0.75f, 0.75f, 0.75f, 1.0f};

// Window pixels per reference pixel, vertically, at `object`: its canvas's stretch over `canvasHeight` pixels
// times the scales on the way.
float uiScale(const GameObject& object, float canvasHeight) {
  // The walk climbs from the object through its parents and stops at the first one with a Canvas,
  // whose own scale is left out. An element scaled 0.5 under a canvas with a reference height of
  // 720, shown 1080 pixels high, gives 0.5 * 1080 / 720 = 0.75. A reference height of zero or less
  // counts as a stretch of 1.
  float scale = 1.0f;
  for (const GameObject* o = &object; o; o = o->transform().parentObject()) {
    if (Ref<Canvas> canvas = o->get<Canvas>()) {
      float ref = canvas->referenceResolution.y;
      return scale * (ref > 0 ? canvasHeight / ref : 1.0f);
    }
    // A negative scale flips a shape; only its size matters here, or text and rims would get
    // negative sizes.
    scale *= std::fabs(o->transform().localScale().y);
  }
  return scale;
}

}  // namespace

bool GlRenderer::init(std::string* error, const std::string& fontPath) {
  // The font is loaded first because the UI pass is set up from it; the first step that fails
  // stops the rest.
  return font_.load(fontPath, error) && world_.init(error) && ui_.init(font_, error);
}

void GlRenderer::draw(const Engine& engine, int width, int height, float dt, const UiOverlay& overlay,
                      float worldScale) {
  Scene* scene = engine.scene();
  if (!scene) {
    glViewport(0, 0, width, height);
    glClearColor(kMenuBackground.r, kMenuBackground.g, kMenuBackground.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // A scale of 1 or more draws straight into the target: the world is never drawn larger than the
  // picture.
  if (worldScale < 1) drawScaledWorld(*scene, width, height, dt, worldScale);
  else world_.draw(*scene, width, height, dt);
  drawUi(*scene, width, height, overlay);
}

void GlRenderer::drawScaledWorld(const Scene& scene, int width, int height, float dt, float worldScale) {
  // The target need not be framebuffer 0, so its name is kept to be stretched into and bound again
  // at the end.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  // At least one pixel a side, so that a tiny window never asks for an empty buffer. 1280 x 720 at
  // 0.75 becomes 960 x 540.
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * worldScale)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * worldScale)));
  if (!scaled_.resize(w, h, nullptr)) {
    world_.draw(scene, width, height, dt);  // no room for the smaller picture: the world at full size instead
    return;
  }
  scaled_.bind();
  world_.draw(scene, w, h, dt);
  // Reading and drawing are bound apart for the blit. Only colour is carried over: the world's
  // depth stays behind in scaled_.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
}

void GlRenderer::drawWatchBar(Vec2 window, const UiOverlay& overlay) {
  constexpr Color kButton{0.16f, 0.19f, 0.24f, 0.85f};
  constexpr Color kPicked{0.85f, 0.55f, 0.12f, 0.9f};
  const WatchBar& bar = overlay.watch;
  std::array<PixelRect, kWatchButtons> buttons = watchButtons(window, overlay.safeArea);
  for (int i = 0; i < kWatchButtons; ++i) {
    bool picked = i == kPauseButton ? bar.paused : speedOf(i) == bar.speed;
    ui_.rect(buttons[i], picked ? kPicked : kButton);
    ui_.outline(buttons[i], std::max(1.0f, buttons[i].height * 0.04f), {0.05f, 0.06f, 0.08f, 0.9f});
    ui_.text(watchButtonLabel(i, bar.paused), buttons[i].height * 0.45f, buttons[i], {1, 1, 1, 1});
  }
  PixelRect line = watchProgressRect(window, overlay.safeArea);
  ui_.text(bar.progress, line.height * 0.8f, line, {1, 1, 1, 0.9f});
}

void GlRenderer::drawUi(const Scene& scene, int width, int height, const UiOverlay& overlay) {
  Vec2 window{static_cast<float>(width), static_cast<float>(height)};
  // Text and rims are sized by the height inside the safe area, not by the whole window's.
  float canvasHeight = safeRect(window, overlay.safeArea).height();
  ui_.begin(width, height);
  // Draws what has gathered so far and opens a new batch, so that later shapes land on top. The
  // blend takes the source as it is, so it expects colours already multiplied by their alpha.
  auto flush = [&] {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.flush();
    glDisable(GL_BLEND);
    ui_.begin(width, height);
  };
  for (const UiElement& e : layoutUi(scene, window, overlay.mirrored, overlay.safeArea)) {
    GameObject& object = *e.object;
    if (overlay.touchButtonsHidden && isTouchButton(object)) continue;
    // Layout rectangles grow upwards from the bottom-left; the UI layer's pixels grow downwards from the top-left.
    PixelRect rect{e.rect.x0, window.y - e.rect.y1, e.rect.width(), e.rect.height()};
    Ref<Image> image = object.get<Image>();
    Ref<Button> button = object.get<Button>();
    if (image && image->enabled()) {
      Color c = image->color;
      if (button) {
        // Disabled wins over pressed: a finger on a button that cannot be used does not change its
        // look.
        if (!button->interactable || !button->enabled()) c = c * kDisabledTint;
        else if (button.get() == overlay.pressed) c = c * kPressedTint;
      }
      ui_.rect(rect, c);
      if (button) {
        // Two reference pixels thick, but never under one window pixel: at a scale of 0.75 it is
        // 1.5, at 0.3 it is held at 1.
        float edge = std::max(1.0f, 2.0f * uiScale(object, canvasHeight));
        Color rim = c * 0.6f;
        rim.a = c.a;
        ui_.outline(rect, edge, rim);
      }
    }
    if (Ref<Text> text = object.get<Text>(); text && text->enabled() && !text->text.empty())
      ui_.text(text->text, text->fontSize * uiScale(object, canvasHeight), rect, text->color);
    if (Ref<ModelView> view = object.get<ModelView>(); view && view->enabled()) {
      // Over what the UI drew behind it, under what comes after it.
      flush();
      // This takes the layout's own rectangle, which grows upwards, not the flipped one that the
      // ui_ calls take.
      world_.drawModel(object, *view, e.rect);
    }
  }
  if (overlay.joystick) {
    ui_.disc(overlay.joystickBase, overlay.joystickRadius, {1, 1, 1, 0.35f}, true);
    ui_.disc(overlay.joystickKnob, overlay.joystickRadius * 0.4f, {1, 1, 1, 0.5f}, false);
  }
  if (overlay.cursor) {
    ui_.disc(overlay.cursorAt, overlay.cursorRadius * 1.15f, {0, 0, 0, 0.6f}, true);  // seen on light and dark
    ui_.disc(overlay.cursorAt, overlay.cursorRadius, {1, 1, 1, 0.9f}, true);
    ui_.disc(overlay.cursorAt, overlay.cursorRadius * 0.3f, {1, 1, 1, 0.9f}, false);
  }
  if (overlay.hint && overlay.hintAlpha > 0) {
    // On a plate, as large as the smallest label: read over a bright sky as over a dark wall.
    float size = 24.0f * window.y / 720.0f;
    // The text with a margin of one text size at each end, but no wider than the window. In a
    // window 720 high the size is 24, so the plate is 33.6 high and ends 4.8 above the bottom
    // edge.
    float width = std::min(window.x, font_.measure(overlay.hint, size) + 2 * size);
    PixelRect line{(window.x - width) / 2, window.y - 1.6f * size, width, 1.4f * size};
    ui_.rect(line, {0, 0, 0, 0.6f * overlay.hintAlpha});
    ui_.text(overlay.hint, size, line, {1, 1, 1, overlay.hintAlpha});
  }
  if (overlay.watch.shown) drawWatchBar(window, overlay);
  // Draws everything gathered since the last model, the overlay included.
  flush();
}

}  // namespace bs::render
