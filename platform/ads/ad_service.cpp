/*
 * Hands out the installed ad service or a do-nothing fallback; setAds() destroys the one it
 * replaces.
 */
#include "platform/ads/ad_service.h"

namespace bs {

namespace {
NoAds gAbsent;
std::unique_ptr<AdService> gInstalled;
}  // namespace

AdService& ads() { return gInstalled ? *gInstalled : gAbsent; }

void setAds(std::unique_ptr<AdService> service) { gInstalled = std::move(service); }

}  // namespace bs
