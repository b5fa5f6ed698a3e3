#pragma once
// The project settings (content/project.json): the build list, the names of the 32 collision layers and the app
// settings.
//
//   {
//     "buildList": [{"index": 0, "name": "Splash"}, {"index": 1, "name": "MainMenu"}, ...],
//     "layers": {"0": "Default", "1": "TransparentFX", ..., "8": "NoBeamHit"},
//     "layersApart": [["LayerA", "LayerB"], ...],   (optional: pairs of layers whose colliders never meet)
//     "app": {"socialPage": URL, "privacyPolicy": URL, "otherGames": [URL, URL, URL, URL]}
//   }
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/document.h"

namespace bs::content {

inline constexpr int kLayerCount = 32;

struct Layers {
  std::array<std::string, kLayerCount> names;  // "" for an unnamed layer
  // The lowest layer with that name, or -1.
  int find(std::string_view name) const;
};

// Web pages the buttons open.
struct AppSettings {
  std::string socialPage;     // the studio's social-media page (main menu)
  std::string privacyPolicy;  // the privacy policy (main menu)
  std::array<std::string, 4> otherGames;  // store pages of the studio's other games (result screens)
};

struct Project {
  std::vector<std::string> buildList;  // scene names by build index; the first is where the game starts
  Layers layers;
  std::vector<std::pair<int, int>> layersApart;  // layer indices; every other pair meets
  AppSettings app;
};

// Throws a ContentError (placed in the document) for anything missing, misspelt or out of range.
Project readProject(const Document& doc);

// The app settings of the running game (set when its content is installed).
const AppSettings& appSettings();
void setAppSettings(AppSettings settings);

}  // namespace bs::content
