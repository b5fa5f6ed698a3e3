// The one list of component types, under the names that content uses. The order is the order of the registry:
// error messages that list types, the driver and the tools show it, so engine types come first, then the game's
// subsystems in the order the game is built. A name registered twice is a start-up error.
#include "app/type_list.h"

#include "combat/register_combat_types.h"
#include "effects/register_effects_types.h"
#include "flow/register_flow_types.h"
#include "missions/register_mission_types.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/scene/register_physics_types.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/register_render_types.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/model_view.h"
#include "platform/ui/ui.h"

namespace bs {

void registerAllTypes(TypeRegistry& types) {
  // User interface: the canvas and the layout of its elements first, then what is drawn on them, then buttons,
  // whose bindings name components of the types above and below.
  types.add<Canvas>("Canvas");
  types.add<RectTransform>("RectTransform");
  types.add<Text>("Text");
  types.add<Image>("Image");
  types.add<ModelView>("ModelView");
  types.add<Button>("Button");

  // Audio.
  types.add<AudioSource>("AudioSource");

  // Animation: clip players and animation controllers.
  types.add<Animation>("Animation");
  types.add<Animator>("Animator");

  // Physics: colliders and bodies, then the character controller and the first-person body that drives it.
  registerPhysicsTypes(types);

  // Rendering records: lines, meshes, sprites, particles and lights; then the camera and the simple lit shapes
  // that maps, soldiers and weapons are drawn with.
  registerRenderTypes(types);
  registerPrimitiveTypes(types);

  // The game, subsystem by subsystem. Effects come first: the shooters and the set-up components of the other
  // subsystems name effect types in their bindings and references.
  registerEffectsTypes(types);
  // Game flow: the mission set-up now, the front-end screens after it.
  registerFlowTypes(types);
  // Missions: placement, goals and the coded door, score and countdown.
  registerMissionTypes(types);
  // Combat: the player's weapons and health, then the enemy shooter family that the encounter zones wake.
  registerCombatTypes(types);
}

}  // namespace bs
