#pragma once
// How the player likes to hold and hear the game: look speed, inverted look, the left-handed layout, the pad's dead
// zone, the menu's music, the volumes of sound and music and the picture's quality. The engine holds them for the
// game's screens (the menu's music buttons, the pause screen's options) and the program keeps them where the player
// left them (a file on the desktop, the page's database in the browser: app/settings/controls.h).
#include "platform/math/vec.h"

namespace bs {

// What the picture costs: the sun's shadows or none (the renderer's cheaper picture, which the phone build also
// falls back to by itself when frames run late).
enum class Graphics { Low, High };

struct ControlSettings {
  float lookSensitivity = 1.0f;  // look_sensitivity: how fast the mouse, a finger's drag and the right stick turn
  bool invertLook = false;       // invert_look: up on the mouse, finger or stick looks down
  bool leftHanded = false;       // left_handed: walk on the right half, look on the left, the HUD mirrored
  float stickDeadZone = 0.2f;    // stick_dead_zone: how far a pad's stick must lean before it counts
  bool music = true;             // music: the menu's background music, as its buttons last left it
  float soundVolume = 1.0f;      // sound_volume: shots, footfalls, wind and clicks, 0 to 1
  float musicVolume = 1.0f;      // music_volume: the menus' and the missions' music, 0 to 1
  Graphics graphics = Graphics::High;  // graphics_quality: high draws the sun's shadows, low does not

  friend bool operator==(const ControlSettings&, const ControlSettings&) = default;
};

inline constexpr float kMinLookSensitivity = 0.1f, kMaxLookSensitivity = 10.0f;
inline constexpr float kMaxStickDeadZone = 0.9f;
inline constexpr float kVolumeStep = 0.1f;

// The look speed one step slower (`direction` < 0) or faster: a fifth down or a quarter up, so that steps back and
// forth come back to where they started, to the hundredth, within the range.
float steppedLookSensitivity(float sensitivity, int direction);
// A volume one step (a tenth) down or up, within 0 to 1, to the tenth.
float steppedVolume(float volume, int direction);
// How far a look input of `degrees` (x right, y up) turns the view with these controls.
Vec2 lookTurn(const ControlSettings& controls, Vec2 degrees);

}  // namespace bs
