#include "app/window/haptics.h"

#include "combat/player_health.h"
#include "missions/kills.h"
#include "platform/engine.h"

namespace bs {

std::optional<Buzz> HapticsWatch::after(const Engine& engine, bool watchingReplay) {
  const PlayerHealth* player = PlayerHealth::PH.get();
  int32_t health = player ? player->Playerhealth : -1;
  int32_t kills = kills::killcount;
  // A new mission (or a continue's full health) starts the count again; only a fall in the same life is a hit.
  bool hit = health_ >= 0 && health >= 0 && health < health_;
  bool kill = health >= 0 && kills > kills_;
  health_ = health;
  kills_ = kills;
  if (!engine.controls().haptics || watchingReplay) return std::nullopt;
  if (kill) return Buzz::Kill;
  if (hit) return Buzz::Hit;
  return std::nullopt;
}

}  // namespace bs
