#include "missions/register_mission_types.h"

#include <string>

#include "missions/door_code.h"
#include "missions/finish.h"
#include "missions/hud.h"
#include "missions/kills.h"
#include "missions/objective.h"
#include "missions/position.h"
#include "missions/soldier_active.h"
#include "missions/start_facing.h"
#include "missions/timescript.h"
#include "platform/content/statics.h"
#include "platform/scene/type_registry.h"

namespace bs {

void registerMissionTypes(TypeRegistry& types) {
  // Family members: one class each, constructed for the row of the member the content names.
  for (const PlacementRow& row : kPlacements) {
    TypeInfo& info =
        types.add<Position>("Position" + std::to_string(row.mission), [&row] { return std::make_unique<Position>(row); });
    TypeBuilder<Position> fields(info);
    Position::describe(fields, row);
  }
  types.add<StartFacing>("StartFacing");
  for (const GoalRow& row : kGoals)
    types.add<Finish>("Finish" + std::to_string(row.mission), [&row] { return std::make_unique<Finish>(row); });
  types.add<FinishDoor>("FinishDoor");
  types.add<Code>("Code");
  types.add<kills>("kills");
  // The running score and kill count outlive scenes; the driver's `statics` shows them.
  registerStatic("kills.score", [] { return kills::score; }, [](int64_t v) { kills::score = static_cast<int32_t>(v); });
  registerStatic("kills.killcount", [] { return kills::killcount; },
                 [](int64_t v) { kills::killcount = static_cast<int32_t>(v); });
  types.add<timescript>("timescript");
  types.add<Objective>("Objective");
  types.add<Hud>("Hud");
  // Encounter zones: the zone's object name picks its row of the zone table.
  types.add<SoldierActive>("SoldierActive");
}

}  // namespace bs
