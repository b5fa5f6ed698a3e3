#include "app/web/page_input.h"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>

#include "app/web/page.h"
#include "app/window/pause_hook.h"
#include "app/window/touch_overlay.h"
#include "platform/engine.h"

namespace bs::web {

namespace {

constexpr const char* kCanvas = "#canvas";

PageInput& of(void* data) { return *static_cast<PageInput*>(data); }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) { return of(data).touch(type, *e); }
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) { return of(data).mouse(type, *e); }
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) { return of(data).key(type, *e); }
EM_BOOL onPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void* data) {
  of(data).pointerLockChanged(e->isActive);
  return EM_FALSE;
}

bool is(const char* code, const char* name) { return std::strcmp(code, name) == 0; }

// Whether the browser holds the pointer locked now. Its pointerlockchange event can come after the first moves
// under the lock, which would otherwise be taken as moves of a free pointer and not turn the view.
bool pointerLocked() {
  EmscriptenPointerlockChangeEvent status;
  return emscripten_get_pointerlock_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isActive;
}

}  // namespace

void PageInput::listen() {
  // Touches are taken where they land: the page neither scrolls, zooms nor turns them into clicks (the callbacks
  // ask the browser to do nothing more with the event).
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onPointerLock);
}

void PageInput::tick(float pixelsPerCssPixel) {
  scale_ = pixelsPerCssPixel;
  // The lock is asked for on the next click (browsers grant it only then) and let go outside play and when a
  // panel that wants a click comes up.
  if (locked_ && !letGo_ && !router_.wantsMouseLook()) {
    letGo_ = true;
    emscripten_exit_pointerlock();
  }
}

void PageInput::frame(float seconds) {
  pagePads_.poll();
  pad_.tick(seconds);
  double turned[2] = {};
  if (bs_gyro_take(turned, engine_.controls().gyroAim ? 1 : 0)) router_.gyroLook({static_cast<float>(turned[0]), static_cast<float>(turned[1])});
  // The screen stays lit while a mission is played, and may dim again once it is paused or left.
  bool awake = router_.inPlay() && !router_.watchingReplay();
  if (awake != keptAwake_) bs_keep_awake((keptAwake_ = awake) ? 1 : 0);
}

void PageInput::afterFrame() {
  if (std::optional<Buzz> buzz = haptics_.after(engine_, router_.watchingReplay())) {
    const BuzzFeel& feel = feelOf(*buzz);
    bs_vibrate(feel.onMs, feel.offMs, feel.againMs);
  }
}

void PageInput::releaseAll() {
  forward_ = back_ = left_ = right_ = false;
  router_.releaseAll();
  pad_.releaseAll();
}

render::UiOverlay PageInput::overlay() const {
  render::UiOverlay overlay = touchOverlay(router_, pad_);
  // A mouse locked to look fires with its own buttons, as on the desktop: the touch buttons wait for a finger.
  overlay.touchButtonsHidden = !router_.touchButtonsShown(locked_);
  return overlay;
}

bool PageInput::touch(int type, const EmscriptenTouchEvent& e) {
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    if (!t.isChanged) continue;
    Vec2 at = toPixels(t.targetX, t.targetY);
    int64_t id = t.identifier;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: router_.pointerDown(id, at); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: router_.pointerMove(id, at); break;
      default: router_.pointerUp(id, at); break;  // lifted or cancelled
    }
  }
  return true;
}

bool PageInput::mouse(int type, const EmscriptenMouseEvent& e) {
  if (pointerLocked()) {
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
      router_.mouseLook({static_cast<float>(e.movementX), static_cast<float>(e.movementY)});
    // Locked, the left button fires and the right one fires the ultra beam, as in the desktop window.
    bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (down || type == EMSCRIPTEN_EVENT_MOUSEUP) {
      if (e.button == 0) router_.fire(down);
      if (e.button == 2) router_.ultra(down);
    }
    return true;
  }
  Vec2 at = toPixels(e.targetX, e.targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    router_.pointerMove(InputRouter::kMouse, at);
    return false;
  }
  if (e.button != 0) return false;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    router_.pointerDown(InputRouter::kMouse, at);
    // In play a click on the view (not on a button) locks the pointer, so the mouse looks from then on.
    if (router_.wantsMouseLook() && !router_.pressedButton()) emscripten_request_pointerlock(kCanvas, EM_TRUE);
  } else {
    router_.pointerUp(InputRouter::kMouse, at);
  }
  return true;
}

void PageInput::pointerLockChanged(bool locked) {
  // Escape lets the lock go before the page sees the key: leaving the lock while playing pauses, as Escape does
  // on the desktop.
  if (locked_ && !locked && !letGo_ && engine_.timeScale() > 0) requestPause(engine_);
  locked_ = locked;
  letGo_ = false;
}

bool PageInput::key(int type, const EmscriptenKeyboardEvent& e) {
  bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const char* code = e.code;
  // Space, Enter and Escape skip the first mission's intro, as a tap does.
  bool skips = is(code, "Space") || is(code, "Enter") || is(code, "NumpadEnter") || is(code, "Escape");
  if (down && !e.repeat && skips && router_.skipIntro()) return true;
  bool known = true;
  if (is(code, "KeyW") || is(code, "ArrowUp")) forward_ = down;
  else if (is(code, "KeyS") || is(code, "ArrowDown")) back_ = down;
  else if (is(code, "KeyA") || is(code, "ArrowLeft")) left_ = down;
  else if (is(code, "KeyD") || is(code, "ArrowRight")) right_ = down;
  else if (is(code, "Space")) router_.jump(down);
  // F fires and E fires the ultra beam, held as the desktop's keys are; a key's own repeats add nothing.
  else if (is(code, "KeyF") || is(code, "KeyE")) {
    bool fire = is(code, "KeyF");
    if (!e.repeat && (!down || router_.inPlay())) fire ? router_.fire(down) : router_.ultra(down);
  }
  else if (is(code, "Escape")) {
    if (down && !e.repeat && !router_.leaveReplay() && engine_.timeScale() > 0) requestPause(engine_);
  } else known = false;
  updateKeys();
  return known;  // other keys (the browser's own, F5, F12 ...) keep doing what they do
}

void PageInput::updateKeys() { router_.keys({forward_, back_, left_, right_}); }

}  // namespace bs::web
