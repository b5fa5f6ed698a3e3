#pragma once
// The handle of a collider in a physics World.
#include <cstdint>

namespace bs::physics {

// A value naming one collider. The generation makes the id of a removed collider read as dead, even after its slot
// has been reused by a new collider. A default-constructed id names nothing.
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool empty() const { return generation == 0; }
  friend constexpr bool operator==(ColliderId, ColliderId) = default;
};

}  // namespace bs::physics
