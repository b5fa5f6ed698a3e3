/*
 * Keeps a plain pointer to the installed bests without owning them, so the installer must keep
 * them alive.
 */
#include "platform/bests/personal_bests.h"

namespace bs {

namespace {
PersonalBests* gBests = nullptr;
}  // namespace

PersonalBests* personalBests() { return gBests; }
void setPersonalBests(PersonalBests* bests) { gBests = bests; }

}  // namespace bs
