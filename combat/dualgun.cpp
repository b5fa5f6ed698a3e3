/*
 * Plays idle and firing clips through `fire`, looking up its Animation each time.
 */
#include "combat/dualgun.h"

#include "platform/anim/animation.h"

namespace bs {

void dualgun::start() { fire->get<Animation>()->play("SMG_idle"); }

void dualgun::firing() { fire->get<Animation>()->play("SMG_fire1shot"); }

}  // namespace bs
