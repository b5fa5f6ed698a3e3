/*
 * Looks up the button's need in a table of names and tests when it wakes, and switches its object
 * off when the test fails. A passing test changes nothing, so an object is never switched on here.
 */
#include "flow/shown_if_offered.h"

#include <fmt/format.h>

#include "platform/content/project.h"
#include "platform/engine.h"
#include "platform/scene/error.h"

namespace bs {

namespace {

struct WayOut {
  const char* name;
  bool (*offered)(const Engine&);
};

// Names count from 1 but the settings array from 0, so "otherGame4" reads otherGames[3].
const WayOut kWaysOut[] = {
    {"", [](const Engine&) { return true; }},  // a button inside the game
    {"socialPage", [](const Engine&) { return !content::appSettings().socialPage.empty(); }},
    {"privacyPolicy", [](const Engine&) { return !content::appSettings().privacyPolicy.empty(); }},
    {"otherGame1", [](const Engine&) { return !content::appSettings().otherGames[0].empty(); }},
    {"otherGame2", [](const Engine&) { return !content::appSettings().otherGames[1].empty(); }},
    {"otherGame3", [](const Engine&) { return !content::appSettings().otherGames[2].empty(); }},
    {"otherGame4", [](const Engine&) { return !content::appSettings().otherGames[3].empty(); }},
    {"quit", [](const Engine& engine) { return engine.device().canQuit; }},
};

}  // namespace

void ShownIfOffered::awake() {
  for (const WayOut& way : kWaysOut)
    if (needs == way.name) {
      if (!way.offered(engine())) gameObject().setActive(false);
      return;
    }
  // Reached only when no row has the name; a new need must have its row above and its name in this
  // message.
  throwMissing(fmt::format("no way out called \"{}\" (socialPage, privacyPolicy, otherGame1..4, quit)", needs));
}

}  // namespace bs
