#include "app/render/watch_bar.h"

namespace bs::render {

namespace {

// In heights of the picture's safe area: big enough for a thumb on a phone held sideways (47 CSS pixels).
constexpr float kButtonHeight = 0.12f;
constexpr float kTop = 0.17f;  // below the mission's pause button
constexpr float kGap = 0.2f;  // between two buttons, in button heights
constexpr float kWidths[kWatchButtons] = {2.3f, 1.4f, 1.4f, 1.4f, 1.4f, 2.3f};  // in button heights

}  // namespace

std::array<PixelRect, kWatchButtons> watchButtons(Vec2 window, const Insets& safe) {
  Rect area = safeRect(window, safe);
  float h = kButtonHeight * area.height();
  float total = -kGap * h;
  for (float w : kWidths) total += (w + kGap) * h;
  float x = (area.x0 + area.x1 - total) / 2;
  float y = window.y - area.y1 + kTop * area.height();  // the safe area's top, in pixels from the picture's top
  std::array<PixelRect, kWatchButtons> out;
  for (int i = 0; i < kWatchButtons; ++i) {
    out[i] = {x, y, kWidths[i] * h, h};
    x += (kWidths[i] + kGap) * h;
  }
  return out;
}

PixelRect watchProgressRect(Vec2 window, const Insets& safe) {
  std::array<PixelRect, kWatchButtons> b = watchButtons(window, safe);
  PixelRect last = b[kWatchButtons - 1];
  return {b[0].x, b[0].y + b[0].height * 1.1f, last.x + last.width - b[0].x, b[0].height * 0.6f};
}

int watchButtonAt(Vec2 pixel, Vec2 window, const Insets& safe) {
  std::array<PixelRect, kWatchButtons> b = watchButtons(window, safe);
  for (int i = 0; i < kWatchButtons; ++i)
    if (pixel.x >= b[i].x && pixel.x <= b[i].x + b[i].width && pixel.y >= b[i].y && pixel.y <= b[i].y + b[i].height)
      return i;
  return -1;
}

const char* watchButtonLabel(int button, bool paused) {
  static constexpr const char* kSpeedLabels[] = {"½×", "1×", "2×", "4×"};
  if (button == kPauseButton) return paused ? "PLAY" : "PAUSE";
  if (button == kBackButton) return "BACK";
  return kSpeedLabels[speedOf(button)];
}

}  // namespace bs::render
