#pragma once
// How the player likes to hold and hear the game: look speed, inverted look, the left-handed layout, the pad's dead
// zone, the menu's music, the volumes of sound and music and the picture's quality. The engine holds them for the
// game's screens (the menu's music buttons, the pause screen's options) and the program keeps them where the player
// left them (a file on the desktop, the page's database in the browser: app/settings/controls.h).
#include <array>

#include "platform/math/vec.h"

namespace bs {

// What the picture costs: the sun's shadows or none (the renderer's cheaper picture, which the phone build also
// falls back to by itself when frames run late).
enum class Graphics { Low, High };

// The parts of a mission's screen the player can move and resize (the options panel's layout editor): the area a
// thumb lands in to hold the walking joystick, the fire and ultra buttons and the pause button.
enum LayoutPart : int { kLayoutJoystick, kLayoutFire, kLayoutUltra, kLayoutPause, kLayoutParts };

// Where the player put one part: its middle as a fraction of the screen (x from the left, y from the top, in the
// right-handed layout; the left-handed one mirrors it) and its size against the content's. Not moved: where the
// content puts it.
struct LayoutPlace {
  bool moved = false;
  Vec2 centre{};
  float scale = 1.0f;
  friend bool operator==(const LayoutPlace&, const LayoutPlace&) = default;
};
inline constexpr float kMinLayoutScale = 0.7f, kMaxLayoutScale = 2.0f;

struct ControlSettings {
  float lookSensitivity = 1.0f;  // look_sensitivity: how fast the mouse, a finger's drag and the right stick turn
  bool invertLook = false;       // invert_look: up on the mouse, finger or stick looks down
  bool leftHanded = false;       // left_handed: walk on the right half, look on the left, the HUD mirrored
  float stickDeadZone = 0.2f;    // stick_dead_zone: how far a pad's stick must lean before it counts
  bool music = true;             // music: the menu's background music, as its buttons last left it
  float soundVolume = 1.0f;      // sound_volume: shots, footfalls, wind and clicks, 0 to 1
  float musicVolume = 1.0f;      // music_volume: the menus' and the missions' music, 0 to 1
  Graphics graphics = Graphics::High;  // graphics_quality: high draws the sun's shadows, low does not
  bool aimAssist = true;         // aim_assist: a finger's or a pad's look slows over a soldier and follows it a little
  bool fireOnTarget = false;     // fire_on_target: the gun fires by itself, at its cadence, while the aim rests on one
  bool haptics = true;           // haptics: a buzz when hit and another on a kill (the phone, a pad's rumble)
  bool gyroAim = false;          // gyro_aim: turning the phone turns the view (the phone build)
  float gyroSensitivity = 1.0f;  // gyro_sensitivity: degrees of view for a degree the phone turns
  bool gyroInvert = false;       // gyro_invert: tilting the phone up looks down
  float hudScale = 1.0f;         // hud_scale: the size of the mission's labels (time, score, kills, health)
  std::array<LayoutPlace, kLayoutParts> layout{};  // layout_joystick, layout_fire, layout_ultra, layout_pause

  friend bool operator==(const ControlSettings&, const ControlSettings&) = default;
};

inline constexpr float kMinLookSensitivity = 0.1f, kMaxLookSensitivity = 10.0f;
inline constexpr float kMaxStickDeadZone = 0.9f;
inline constexpr float kVolumeStep = 0.1f;
inline constexpr float kMinGyroSensitivity = 0.1f, kMaxGyroSensitivity = 10.0f;
inline constexpr float kMinHudScale = 0.75f, kMaxHudScale = 1.5f, kHudScaleStep = 0.25f;

// The look speed one step slower (`direction` < 0) or faster: a fifth down or a quarter up, so that steps back and
// forth come back to where they started, to the hundredth, within the range.
float steppedLookSensitivity(float sensitivity, int direction);
// A volume one step (a tenth) down or up, within 0 to 1, to the tenth.
float steppedVolume(float volume, int direction);
// The HUD's scale one step (a quarter) down or up, within its range.
float steppedHudScale(float scale, int direction);
// The joystick's area as fractions of the screen (x0, y0, x1, y1 from the top-left): the left half, or where the
// layout editor put it, within the screen; mirrored for the left-handed layout.
struct ScreenArea {
  float x0, y0, x1, y1;
  bool contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};
inline constexpr Vec2 kJoystickAreaSize{0.5f, 1.0f};  // the usual area: the left half, top to bottom
ScreenArea joystickArea(const ControlSettings& controls);
// How far a look input of `degrees` (x right, y up) turns the view with these controls.
Vec2 lookTurn(const ControlSettings& controls, Vec2 degrees);

}  // namespace bs
