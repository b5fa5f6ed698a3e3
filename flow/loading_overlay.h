#pragma once
// What the loading overlay says during a screen's wait for the next one: that screen's name and what it is for,
// or, while the level-selection screen launches a mission, the mission's number, its place and its goal; and a
// tip from the content's list, the next one each time an overlay shows. The waits themselves are the screens'.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class Level;

class LoadingOverlay : public Component {
 public:
  Ref<Text> heading;  // "GARAGE", "MISSION 7"
  Ref<Text> place;    // what the screen is for, or the mission's place
  Ref<Text> goal;     // the mission's goal ("" before a screen)
  Ref<Text> tip;
  std::string screen;  // the next screen as the player calls it; the scene sets it
  std::string about;   // what it is for
  bool missions = false;  // on the level-selection screen: the words are the launched mission's
  Ref<Level> launcher;    // that screen's `Level`, whose pending launch names the mission
  // The places in mission order, `missionsPerPlace` missions each; the squads a mission holds (mission 1 first);
  // the missions with a coded door before the goal. The gameplay scenes hold the same (a content test compares).
  Array<std::string> places;
  int32_t missionsPerPlace = 6;
  Array<int32_t> squads;
  Array<int32_t> codedDoors;
  Array<std::string> tips;

  void start() override;
  void update() override;

  // The overlay's words for mission `mission` (1 to 30).
  std::string missionHeading(int mission) const;
  std::string missionPlace(int mission) const;
  std::string missionGoal(int mission) const;

  static void describe(TypeBuilder<LoadingOverlay>& t) {
    t.field("heading", &LoadingOverlay::heading)
        .field("place", &LoadingOverlay::place)
        .field("goal", &LoadingOverlay::goal)
        .field("tip", &LoadingOverlay::tip)
        .field("screen", &LoadingOverlay::screen)
        .field("about", &LoadingOverlay::about)
        .field("missions", &LoadingOverlay::missions)
        .field("launcher", &LoadingOverlay::launcher)
        .field("places", &LoadingOverlay::places)
        .field("missionsPerPlace", &LoadingOverlay::missionsPerPlace)
        .field("squads", &LoadingOverlay::squads)
        .field("codedDoors", &LoadingOverlay::codedDoors)
        .field("tips", &LoadingOverlay::tips);
  }

 private:
  // The mission the launcher is loading, or 0 while it loads none (and on the other screens).
  int launchedMission() const;
  void say();

  int said_ = -1;  // the mission the words are for (0: the screen's), -1 before any
  inline static int32_t shown_ = 0;  // overlays shown since the process started: the tip goes round the list
};

}  // namespace bs
