#pragma once
// The game's sounds, made from waveforms when first asked for: no sound files to ship or load. Mono, 48 kHz.
#include <string_view>
#include <vector>

namespace bs::audio {

inline constexpr int kSampleRate = 48000;

// The samples of a sound by the clip name an AudioSource gives: "shot", "beam", "enemyshot" (also "enemy" and
// "enemyfire"), "click", "music" (the menus' loop), "mission" (the missions' loop), "ambience" (wind, a loop),
// "step" (the player's footfall), the HUD's "hit", "kill" and "pain", and the player's guns' shots: "pistol",
// "rifle", "shotgun", "sniper", "smg". nullptr for a name the game has no sound for.
const std::vector<float>* synthesisedSound(std::string_view clip);

// Whether a clip is music ("music", "mission"), heard at the music volume; every other sound is at the sound volume.
inline bool isMusic(std::string_view clip) { return clip == "music" || clip == "mission"; }

// The names synthesisedSound() knows, aliases included.
const std::vector<std::string_view>& soundNames();

}  // namespace bs::audio
