#pragma once
// Collision layers: 32 named layers from the project settings and the 32-bit masks that select them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bs::physics {

inline constexpr int kLayerCount = 32;

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// The bit of a layer. The index is taken modulo 32, so the -1 that nameToLayer() gives for a missing name selects
// bit 31: the beam's mask "everything but layer 2 and NoBeamHit" then clears bit 31 when there is no NoBeamHit.
constexpr LayerMask layerBit(int layer) { return 1u << (static_cast<uint32_t>(layer) & 31u); }
constexpr LayerMask withLayer(LayerMask mask, int layer) { return mask | layerBit(layer); }
constexpr LayerMask withoutLayer(LayerMask mask, int layer) { return mask & ~layerBit(layer); }
constexpr bool inMask(LayerMask mask, int layer) { return (mask & layerBit(layer)) != 0; }

// Which layers meet: every pair does unless the project settings part them. Colliders of two layers that do not
// meet pass through each other, solid or trigger, and report nothing; ray casts go by their own masks.
class LayerMatrix {
 public:
  LayerMatrix() { meets_.fill(kAllLayers); }
  bool meets(int a, int b) const { return inMask(meets_[static_cast<std::size_t>(a & 31)], b); }
  // Both ways round: a meets b exactly when b meets a.
  void setMeet(int a, int b, bool meet);

 private:
  std::array<LayerMask, kLayerCount> meets_;
};

// The matrix of the running game, from its project settings.
LayerMatrix& layerMatrix();

class LayerNames {
 public:
  LayerNames() = default;
  // Names by layer index, from layer 0 up; missing entries stay unnamed.
  explicit LayerNames(std::initializer_list<std::string_view> names);

  // A layer outside 0..31 is ignored.
  void setName(int layer, std::string_view name);
  // "" for an unnamed layer or an index outside 0..31.
  const std::string& name(int layer) const;
  // The lowest layer carrying `name`, or -1 when none does; the empty name never matches.
  int nameToLayer(std::string_view name) const;

 private:
  std::array<std::string, kLayerCount> names_;
};

}  // namespace bs::physics
