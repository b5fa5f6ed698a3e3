#pragma once
// The soldiers' shots: one sound per shooter class, so that a squad is told by ear from the next. Every class's shot
// is the same kind of sound, a zap falling in pitch over a crack, made from a row of this table; none is a player's
// gun's report, which is a broad crack of noise over a thump (or the beam gun's rising snap).
#include <array>
#include <string_view>
#include <vector>

namespace bs::audio {

struct ShooterShot {
  std::string_view clip;  // the name the class's soldier template plays
  float seconds;          // the whole sound
  float fromHz, toHz;     // the zap's pitch at the start and at the end of each pulse
  float duty;             // the tone's pulse width: 0.5 a hollow square, less a thinner, nasal buzz
  float ring;             // how fast the tone dies (per second)
  float crack;            // the noise crack at each pulse's start, against the tone
  float warbleHz;         // a wobble in the pitch (0: none)
  int pulses;             // shots in the burst
  float gap;              // seconds from one pulse to the next
  float loudness;
};

// EnemyMultiShooter, then EnemyMultiShooter3 to EnemyMultiShooter8.
inline constexpr std::array<ShooterShot, 7> kShooterShots{{
    {"enemyshot", 0.32f, 230, 110, 0.5f, 9, 0.3f, 0, 1, 0, 0.24f},            // a plain, square zap
    {"enemyshot3", 0.2f, 950, 320, 0.15f, 16, 0.15f, 0, 1, 0, 0.22f},         // high and thin
    {"enemyshot4", 0.55f, 120, 42, 0.4f, 5.5f, 0.9f, 0, 1, 0, 0.3f},          // low and heavy, a long growl
    {"enemyshot5", 0.34f, 520, 360, 0.3f, 22, 0.25f, 0, 3, 0.075f, 0.22f},    // a three-round burst
    {"enemyshot6", 0.42f, 360, 190, 0.5f, 7.5f, 0.2f, 34, 1, 0, 0.22f},       // warbling
    {"enemyshot7", 0.13f, 2100, 450, 0.25f, 30, 0.6f, 0, 1, 0, 0.2f},         // a quick, bright chirp
    {"enemyshot8", 0.4f, 170, 85, 0.35f, 14, 1.0f, 0, 2, 0.14f, 0.26f},       // a double thump
}};

std::vector<float> shooterShot(const ShooterShot& row);

}  // namespace bs::audio
