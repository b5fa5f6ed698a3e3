#pragma once
// The game's sounds, made from waveforms when first asked for: no sound files to ship or load. Mono, 48 kHz.
#include <string_view>
#include <vector>

namespace bs::audio {

inline constexpr int kSampleRate = 48000;

// The samples of a sound by the clip name an AudioSource gives: "shot", "beam", "click", "music" (the menus' loop),
// "mission" (the missions' loop), "step" (the player's footfall), the HUD's "hit", "kill" and "pain", the player's
// guns' shots ("pistol", "rifle", "shotgun", "sniper", "smg"), each shooter class's shot ("enemyshot", also "enemy"
// and "enemyfire", and "enemyshot3" to "enemyshot8": app/audio/shooter_shots.h) and each place's bed
// ("bed_compound", "bed_streets", "bed_warehouse", "bed_trench", "bed_base": app/audio/place_beds.h). nullptr for a
// name the game has no sound for.
const std::vector<float>* synthesisedSound(std::string_view clip);

// Whether the sound is made already, so that synthesisedSound() only looks it up.
bool isMade(std::string_view clip);

// A fresh copy of the sound, made now (empty for a name the game has no sound for): what making it costs.
std::vector<float> synthesise(std::string_view clip);

// Whether a clip is music ("music", "mission"), heard at the music volume; every other sound is at the sound volume.
inline bool isMusic(std::string_view clip) { return clip == "music" || clip == "mission"; }

// Whether a clip is heard alike wherever the player stands, from both speakers at its own volume: the music and the
// places' beds, which belong to no spot in the world. Every other sound comes from where its source stands.
inline bool isHeardEverywhere(std::string_view clip) { return isMusic(clip) || clip.starts_with("bed_"); }

// The names synthesisedSound() knows, aliases included.
const std::vector<std::string_view>& soundNames();

}  // namespace bs::audio
