/*
 * Reads the project settings from parsed JSON into a Project, stopping at the first problem found.
 * readProject checks the top level and hands each section to its own reader, along with a Where
 * that records the path taken, so that an error can name the exact value. Layers are read before
 * the pairs kept apart, because those pairs turn from names into layer indices. Reading changes no
 * shared state: app settings become the process-wide ones only through a separate call to
 * setAppSettings.
 */
#include "platform/content/project.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/browser/browser.h"
#include "platform/content/values.h"

namespace bs::content {

int Layers::find(std::string_view name) const {
  // Unnamed layers are stored as "", so without this an empty name would match the first unnamed
  // one.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

namespace {

std::vector<std::string> readBuildList(const Json& list, const Where& at) {
  if (!list.is_array() || list.empty())
    fail(at, fmt::format("expected the build list: a list of {{\"index\": N, \"name\": SCENE}}, got {}", describe(list)));
  // One slot per entry. Indices must be in range and distinct, so n entries fill all n slots:
  // indices 2, 0, 1 in a list of three pass in any order, while 0, 1, 3 fail at the 3.
  std::vector<std::string> names(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    Where e = at.element(static_cast<int>(i));
    const Json& entry = requireObject(list[i], e, "a build list entry {\"index\": N, \"name\": SCENE}");
    allowOnly(entry, e, {"index", "name"});
    if (!entry.contains("index") || !entry.contains("name")) fail(e, "a build list entry needs \"index\" and \"name\"");
    int32_t index = readInt(entry["index"], e.member("index"));
    std::string name = readString(entry["name"], e.member("name"));
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
      fail(e.member("index"), fmt::format("build index {} is outside 0..{}", index, list.size() - 1));
    auto& slot = names[static_cast<std::size_t>(index)];
    // An empty slot means a free index, which holds because empty scene names are refused below.
    if (!slot.empty()) fail(e.member("index"), fmt::format("build index {} is given twice", index));
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
      fail(e.member("name"), fmt::format("\"{}\" is not a scene name (a file name without folders)", name));
    // Slots not filled yet hold "", which cannot equal the name, already known not to be empty.
    if (std::find(names.begin(), names.end(), name) != names.end())
      fail(e.member("name"), fmt::format("scene \"{}\" is listed twice", name));
    slot = name;
  }
  return names;
}

Layers readLayers(const Json& layers, const Where& at) {
  requireObject(layers, at, "the layer names: {\"0\": \"Default\", ...}");
  Layers out;
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    Where e = at.member(it.key());
    const std::string& key = it.key();
    // The order matters: std::stoi throws its own exceptions on an empty, non-numeric or huge key,
    // so it runs only on one or two digits. "31" passes and "32" fails; "07" fails too, so that no
    // layer can be written two ways.
    if (key.empty() || key.size() > 2 || key.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(key) >= kLayerCount || (key.size() == 2 && key[0] == '0'))
      fail(e, fmt::format("\"{}\" is not a layer index 0..31", key));
    std::string name = readString(*it, e);
    if (name.empty()) fail(e, "a layer name is not empty (leave an unnamed layer out)");
    if (out.find(name) >= 0) fail(e, fmt::format("layer name \"{}\" is given twice", name));
    out.names[static_cast<std::size_t>(std::stoi(key))] = name;
  }
  return out;
}

std::vector<std::pair<int, int>> readLayersApart(const Json& list, const Where& at, const Layers& layers) {
  if (!list.is_array()) fail(at, fmt::format("expected a list of layer pairs [\"A\", \"B\"], got {}", describe(list)));
  std::vector<std::pair<int, int>> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Where e = at.element(static_cast<int>(i));
    if (!list[i].is_array() || list[i].size() != 2)
      fail(e, fmt::format("expected a pair of layer names [\"A\", \"B\"], got {}", describe(list[i])));
    int pair[2];
    for (int k = 0; k < 2; ++k) {
      std::string name = readString(list[i][static_cast<std::size_t>(k)], e.element(k));
      // An empty name gives -1 as well, so a pair cannot refer to an unnamed layer.
      pair[k] = layers.find(name);
      if (pair[k] < 0) fail(e.element(k), fmt::format("\"{}\" is not a layer named in \"layers\"", name));
    }
    out.emplace_back(pair[0], pair[1]);
  }
  return out;
}

// "" for a page not configured: its button is not shown. Otherwise the opener's own rule, so that a link the
// content check passes is one the game opens.
std::string readAddress(const Json& v, const Where& at) {
  std::string url = readString(v, at);
  // The refused text is quoted as one line of escaped ASCII, so a line break in it shows as \n.
  // The replace handler keeps invalid UTF-8 from making dump throw an error of its own.
  if (!url.empty() && !isWebAddress(url))
    fail(at, fmt::format("expected a web address (https:// and a host, no spaces or control characters), got {}",
                         Json(url).dump(-1, ' ', true, Json::error_handler_t::replace)));
  return url;
}

AppSettings readApp(const Json& app, const Where& at) {
  requireObject(app, at, "the app settings");
  allowOnly(app, at, {"socialPage", "privacyPolicy", "otherGames"});
  for (const char* key : {"socialPage", "privacyPolicy", "otherGames"})
    if (!app.contains(key)) fail(at, fmt::format("the app settings need \"{}\"", key));
  AppSettings out;
  out.socialPage = readAddress(app["socialPage"], at.member("socialPage"));
  out.privacyPolicy = readAddress(app["privacyPolicy"], at.member("privacyPolicy"));
  const Json& games = app["otherGames"];
  Where g = at.member("otherGames");
  // The size must match exactly, as the loop below indexes the list by the array's size. A game
  // without a page still needs its entry, given as "".
  if (!games.is_array() || games.size() != out.otherGames.size())
    fail(g, fmt::format("expected a list of 4 web addresses, got {}", describe(games)));
  for (std::size_t i = 0; i < out.otherGames.size(); ++i)
    out.otherGames[i] = readAddress(games[i], g.element(static_cast<int>(i)));
  return out;
}

AppSettings gApp;

}  // namespace

Project readProject(const Document& doc) {
  return doc.guard([&] {
    Where root;
    requireObject(doc.root, root, "the project settings: an object");
    allowOnly(doc.root, root, {"buildList", "layers", "layersApart", "app"});
    // "layersApart" is not in this list because it is optional; without it the project keeps no
    // pairs apart.
    for (const char* key : {"buildList", "layers", "app"})
      if (!doc.root.contains(key)) fail(root, fmt::format("the project settings need \"{}\"", key));
    Project p;
    p.buildList = readBuildList(doc.root["buildList"], root.member("buildList"));
    p.layers = readLayers(doc.root["layers"], root.member("layers"));
    if (doc.root.contains("layersApart"))
      p.layersApart = readLayersApart(doc.root["layersApart"], root.member("layersApart"), p.layers);
    p.app = readApp(doc.root["app"], root.member("app"));
    return p;
  });
}

const AppSettings& appSettings() { return gApp; }
// Assigns in place, so a reference obtained earlier from appSettings() sees the new values.
void setAppSettings(AppSettings settings) { gApp = std::move(settings); }

}  // namespace bs::content
