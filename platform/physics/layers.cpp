/*
 * Keeps which layers collide as a symmetric table of bit masks, and translates between layer names
 * and indices.
 */
#include "platform/physics/layers.h"

namespace bs::physics {

void LayerMatrix::setMeet(int a, int b, bool meet) {
  // meets() reads only the row of its first argument, so both rows are written: parting 3 and 7
  // clears bit 7 of row 3 and bit 3 of row 7.
  auto& ma = meets_[static_cast<std::size_t>(a & 31)];
  auto& mb = meets_[static_cast<std::size_t>(b & 31)];
  ma = meet ? withLayer(ma, b) : withoutLayer(ma, b);
  mb = meet ? withLayer(mb, a) : withoutLayer(mb, a);
}

LayerMatrix& layerMatrix() {
  static LayerMatrix matrix;
  return matrix;
}

LayerNames::LayerNames(std::initializer_list<std::string_view> names) {
  int layer = 0;
  for (std::string_view name : names) setName(layer++, name);
}

void LayerNames::setName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) return;
  names_[static_cast<std::size_t>(layer)] = std::string(name);
}

const std::string& LayerNames::name(int layer) const {
  static const std::string unnamed;
  if (layer < 0 || layer >= kLayerCount) return unnamed;
  return names_[static_cast<std::size_t>(layer)];
}

int LayerNames::nameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (names_[static_cast<std::size_t>(layer)] == name) return layer;
  return -1;
}

}  // namespace bs::physics
