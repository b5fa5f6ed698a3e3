/*
 * Ties the name of each flow component to its C++ type in the registry, and gives one static value
 * a name as well. Each add line needs the full class, hence the long list of headers: a new
 * component needs both its include here and a line below.
 */
#include "flow/register_flow_types.h"

#include "flow/garage.h"
#include "flow/intro_flight.h"
#include "flow/jump_scene.h"
#include "flow/level.h"
#include "flow/loading_overlay.h"
#include "flow/main_menu.h"
#include "flow/menu_orbit.h"
#include "flow/mission_report.h"
#include "flow/mission_setup.h"
#include "flow/options.h"
#include "flow/page_notice.h"
#include "flow/panel_switch.h"
#include "flow/pause.h"
#include "flow/personal_best.h"
#include "flow/press_words.h"
#include "flow/result_screens.h"
#include "flow/shown_if_offered.h"
#include "flow/weapon_stats.h"
#include "flow/splash.h"
#include "flow/star_display.h"
#include "flow/type_writer.h"
#include "platform/content/statics.h"
#include "platform/scene/type_registry.h"

namespace bs {

// The names are plain strings, apart from the class names: renaming a class leaves its string as
// it was, and content that uses the string depends on that.
void registerFlowTypes(TypeRegistry& types) {
  // Mission set-up in the gameplay scenes.
  types.add<Ingamelevel>("Ingamelevel");
  types.add<Ingamelevel2>("Ingamelevel2");
  types.add<Ingamegarage>("Ingamegarage");
  types.add<allevel>("allevel");
  types.add<lev1>("lev1");
  types.add<IntroFlight>("IntroFlight");

  // The screens, in the order a player meets them, then the pieces that any screen may hold.
  types.add<splash>("splash");
  types.add<MainMenu>("MainMenu");
  types.add<MenuOrbit>("MenuOrbit");
  types.add<Garage>("Garage");
  types.add<garageweapon>("garageweapon");
  types.add<Level>("Level");
  types.add<Pause>("Pause");
  types.add<Options>("Options");
  // ResultScreen has no line of its own; Complete and GameOver each describe its shared handlers
  // through describeWaysOut.
  types.add<Complete>("Complete");
  types.add<GameOver>("GameOver");
  types.add<WeaponStats>("WeaponStats");
  types.add<JumpScene>("JumpScene");
  types.add<TypeWriter>("TypeWriter");
  types.add<PanelSwitch>("PanelSwitch");
  types.add<MissionBests>("MissionBests");
  types.add<CompletionBest>("CompletionBest");
  types.add<MissionReport>("MissionReport");
  types.add<StarIcon>("StarIcon");
  types.add<CompletionStars>("CompletionStars");
  types.add<MissionStars>("MissionStars");
  types.add<PageNotice>("PageNotice");
  types.add<ShownIfOffered>("ShownIfOffered");
  types.add<PressWords>("PressWords");
  types.add<LoadingOverlay>("LoadingOverlay");

  // The total is a static member, not a described field, so it is registered apart with a getter
  // and a setter. The setter takes 64 bits and narrows them to the int32_t that is stored.
  registerStatic("Complete.totalsum", [] { return Complete::totalsum; },
                 [](int64_t v) { Complete::totalsum = static_cast<int32_t>(v); });
}

}  // namespace bs
