#pragma once
// Where the player's body starts each mission. One placement component per mission group, named after its mission
// ("Position1" to "Position30"; missions 11 and 15 have none); each member is one row of the placement table.
#include <array>

#include "platform/scene/game_object.h"

namespace bs {

struct PlacementRow {
  int mission;
  Vec3 start;          // world position of the player's body, y up
  bool deactivatesDoor;  // mission 20 also switches off its `door` object
};

// Heights of -279.49 belong to the lower map (missions 1 to 7 and 21 to 30), the others to the map round the
// origin (missions 8 to 20). The literals are floats, so each decimal is its nearest single-precision value.
inline constexpr std::array<PlacementRow, 28> kPlacements{{
    {1, {360.4f, -279.49f, 329.8f}, false},
    {2, {415.086f, -279.49f, 337.1887f}, false},
    {3, {400.0f, -279.49f, 457.0f}, false},
    {4, {474.0f, -279.49f, 492.0f}, false},
    {5, {367.0f, -279.49f, 528.0f}, false},
    {6, {470.0f, -279.49f, 578.0f}, false},
    {7, {398.0f, -279.49f, 616.0f}, false},
    {8, {34.0f, -29.0f, 61.0f}, false},
    {9, {43.0f, -10.0f, 43.0f}, false},
    {10, {5.0f, -10.0f, -3.0f}, false},
    {12, {32.0f, -19.0f, -25.0f}, false},
    {13, {32.0f, -19.0f, -47.0f}, false},
    {14, {76.0f, -9.0f, -47.0f}, false},
    {16, {51.0f, -9.0f, -100.0f}, false},
    {17, {5.0f, -9.0f, -66.0f}, false},
    {18, {-51.0f, -9.0f, 25.0f}, false},
    {19, {55.0f, -9.0f, 35.0f}, false},
    {20, {82.0f, -19.0f, -25.0f}, true},
    {21, {423.0f, -279.49f, 691.0f}, false},
    {22, {630.0f, -279.49f, 660.0f}, false},
    {23, {660.0f, -279.49f, 626.0f}, false},
    {24, {545.0f, -279.49f, 615.0f}, false},
    {25, {702.0f, -279.49f, 553.0f}, false},
    {26, {702.0f, -279.49f, 374.0f}, false},
    {27, {650.0f, -279.49f, 414.0f}, false},
    {28, {602.0f, -279.49f, 414.0f}, false},
    {29, {544.0f, -279.49f, 414.0f}, false},
    {30, {507.0f, -279.49f, 414.0f}, false},
}};

class Position : public Component {
 public:
  explicit Position(const PlacementRow& row) : row_(&row) {}

  Ref<GameObject> door;  // Position20 only: an object of mission 20 that goes once the player is placed
  Ref<GameObject> Fps;   // the player's first-person body (its transform is the player's position)

  // Places the body once, when the mission group is first active; orientation and velocity stay as they are.
  void start() override;

  const PlacementRow& row() const { return *row_; }
  // "Position20" has `door` (declared first), the others `Fps` only.
  static void describe(TypeBuilder<Position>& t, const PlacementRow& row);

 private:
  const PlacementRow* row_;
};

}  // namespace bs
