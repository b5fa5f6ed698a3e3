/*
 * Blends and combines float RGBA colours channel by channel, clamping only the blend factor and
 * not the resulting channels.
 */
#pragma once
#include <algorithm>

namespace bs {

// Linear blend with t clamped to [0, 1] first, as every fade in the game expects.
constexpr float lerp(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // At t = 1, rounding in b - a can leave the result slightly off b.
  return a + (b - a) * t;
}

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Alpha is scaled too: white times 0.5 gives 0.5 in all four channels.
  friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend constexpr Color operator*(Color c, Color d) { return {c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a}; }
  friend constexpr Color operator+(Color c, Color d) { return {c.r + d.r, c.g + d.g, c.b + d.b, c.a + d.a}; }
  friend constexpr bool operator==(Color, Color) = default;
};

constexpr Color lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace bs
