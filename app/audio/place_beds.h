#pragma once
// The missions' beds: what a place sounds like between the player's own shots, looping for as long as the mission
// lasts. Wind, far-off gunfire and the place's own sounds, made from a row of this table into a loop long enough,
// with its events at uneven times and loudnesses, that no repeat stands out; the loop's two ends are crossfaded.
// Every bed is set to one level, about the menu's music's, so that a mission is as loud as the menu before it.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bs::audio {

// What only this place has.
enum class PlaceSound {
  Rattle,    // a loose tin sheet shaking in the gusts
  Siren,     // a siren wailing streets away
  Hum,       // the lamps' hum under the roof, and the racks' steel ticking
  Shells,    // shells whistling down beyond the trenches
  Crickets,  // crickets in the dusk, and the base's generator
};

struct PlaceBed {
  std::string_view clip;  // "bed_" and the place's name, as the missions' content plays it
  uint32_t seed;
  float windHz;   // how bright the wind is
  float gusts;    // how much it swells and falls: 0 steady, 0.8 from a fifth to nearly twice its level
  float wind;     // the wind's level against the rest
  int farFire;    // far-off shots and bursts in a loop
  float farHz;    // how dull they sound: the farther off, the lower
  float far;      // their loudness against the wind
  int booms;      // far shells landing in a loop
  float boom;
  PlaceSound own;
  float ownLevel;
};

inline constexpr float kBedSeconds = 24.0f;
inline constexpr float kBedRmsDb = -27.0f;  // each bed's whole loop

inline constexpr std::array<PlaceBed, 5> kPlaceBeds{{
    {"bed_compound", 101, 1100, 0.7f, 1.0f, 9, 1400, 4.0f, 1, 2.0f, PlaceSound::Rattle, 2.0f},
    {"bed_streets", 202, 1600, 0.5f, 0.7f, 11, 1800, 3.5f, 1, 1.8f, PlaceSound::Siren, 0.7f},
    {"bed_warehouse", 303, 260, 0.35f, 0.6f, 8, 700, 3.5f, 2, 1.8f, PlaceSound::Hum, 1.0f},
    {"bed_trench", 404, 380, 0.6f, 0.9f, 14, 700, 4.0f, 4, 2.6f, PlaceSound::Shells, 1.0f},
    {"bed_base", 505, 650, 0.4f, 0.5f, 7, 1200, 3.5f, 1, 1.8f, PlaceSound::Crickets, 0.9f},
}};

std::vector<float> placeBed(const PlaceBed& row);

}  // namespace bs::audio
