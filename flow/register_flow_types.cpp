#include "flow/register_flow_types.h"

#include "flow/mission_setup.h"
#include "platform/scene/type_registry.h"

namespace bs {

void registerFlowTypes(TypeRegistry& types) {
  // Mission set-up in the gameplay scenes.
  types.add<Ingamelevel>("Ingamelevel");
  types.add<Ingamelevel2>("Ingamelevel2");
  types.add<Ingamegarage>("Ingamegarage");
  types.add<allevel>("allevel");
  types.add<lev1>("lev1");
}

}  // namespace bs
