#pragma once
// What a recorder and a player both read off the running game: which scenes are missions, what a run starts from,
// the checksum of the game every second and how a run ended. One source, so the two cannot read it differently.
#include <string>
#include <string_view>

#include "app/replay/replay.h"
#include "missions/timescript.h"
#include "platform/engine.h"

namespace bs::replay {

// The state a run of `scene` starts from, as it is about to awake.
Start takeStart(Engine& engine, const Scene& scene, std::string ads);
// Puts that state back: the keys into `store`, the statics, the random numbers and the clock. Throws a
// ReplayError naming `file` when a static the run started with cannot be put back to its value.
void putBack(Engine& engine, const Start& start, Store& store, const std::string& file);

// Follows one run's scene: its player's position for the checksum, its health while the scene lasts.
class RunWatch {
 public:
  RunWatch(Engine& engine, const Scene& scene);
  // After each frame of the run; true once the engine shows another scene.
  bool afterFrame();
  // Of the scene, the clock, the random numbers, the statics and the player's position.
  // 16 bits: a run that went otherwise passes one with a chance of 1 in 65,536, so it is stopped within a second or
  // two of where it turned, for half the bytes of 32.
  uint16_t checksum();
  Outcome outcome(const Start& start) const;

 private:
  Engine& engine_;
  const Scene* scene_;
  Ref<GameObject> player_;
  Ref<timescript> countdown_;  // the running mission's, once it is on
  int64_t health_ = 0;
  float timeLeft_ = 0;
};

}  // namespace bs::replay
