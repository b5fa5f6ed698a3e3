#pragma once
// The controls over a replay being watched: pause (or play) and the four speeds, in a row across the top of the
// picture under the mission's own pause button, with how far the replay has played above them. The renderer
// draws them and the input router finds a tap or a click on them from the same rectangles, in both builds.
#include <array>
#include <string>

#include "app/render/font.h"
#include "platform/math/vec.h"
#include "platform/ui/layout.h"

namespace bs::render {

// The buttons, in their order along the row: pause, then the speeds of WatchPace::kSpeeds, then BACK, which
// leaves the replay.
inline constexpr int kWatchButtons = 6;
inline constexpr int kPauseButton = 0;
inline constexpr int kBackButton = 5;
// The speed a button sets (an index into WatchPace::kSpeeds), or -1 for the pause and back buttons.
inline int speedOf(int button) { return button == kBackButton ? -1 : button - 1; }

// What the row shows: whether there is one, paused or not, the speed picked and the line above it.
struct WatchBar {
  bool shown = false;
  bool paused = false;
  int speed = 1;
  std::string progress;  // "REPLAY  12 S OF 41 S"
};

// The buttons' rectangles on a picture of `window` pixels with the safe area `safe`.
std::array<PixelRect, kWatchButtons> watchButtons(Vec2 window, const Insets& safe);
// The line above them.
PixelRect watchProgressRect(Vec2 window, const Insets& safe);
// The button under `pixel`, or -1.
int watchButtonAt(Vec2 pixel, Vec2 window, const Insets& safe);
const char* watchButtonLabel(int button, bool paused);

}  // namespace bs::render
