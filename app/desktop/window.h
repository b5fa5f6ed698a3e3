#pragma once
// The game in a desktop window (or a phone's screen): an SDL2 window with a GLES 3.0 context, frames at the
// display's rate with the real time between them, input into the game, the picture and the sound out.
#include <functional>
#include <string>

namespace bs::replay {
class WatchPace;
}

namespace bs {

class Engine;

struct WindowOptions {
  int width = 1280;  // landscape, resizable
  int height = 720;
  bool fullscreen = false;  // F11 or Alt+Enter toggles it while running
  bool vsync = true;
  // Four samples a pixel smooth the edges; a software renderer pays most of a frame for them (the heaviest fight at
  // 27 frames/s against 79 without on two cores), so by default only a hardware driver gets them.
  enum class Multisample { OnHardware, Always, Never };
  Multisample multisample = Multisample::OnHardware;
  bool audio = true;
  std::string title = "beamstrike";
  int maxFrames = 0;  // stop after this many frames (tests); 0 runs until the window closes or the game quits
  // The player's controls file: read at the start (written with the defaults when missing) and saved after each
  // frame that changed the controls (the pause screen's options, the menu's music buttons, keys in a menu or on the
  // pause screen). Empty: the defaults, never saved.
  std::string controlsFile;
  // The pace of the replays watched in the window, whose controls it shows and serves; null: none are.
  replay::WatchPace* watch = nullptr;
  // Measuring the window (a held moment of a fight): each frame advances the game by `fixedDt` rather than the
  // real time, `beforeFrame` runs before it (a held button), and after `measureSeconds` whole seconds, past one of
  // warm-up, the window closes having printed its frame rate each second and their median. 0: not measuring.
  float fixedDt = 0;
  std::function<void()> beforeFrame;
  int measureSeconds = 0;
};

// Runs the engine's scene until the window is closed or the game asks to quit. Returns 0 then, or 1 (after
// printing why) when no window or GLES 3.0 context can be made.
int runWindowed(Engine& engine, const WindowOptions& options);

}  // namespace bs
