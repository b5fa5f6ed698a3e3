/*
 * Stores a material's named properties in two unsorted lists, one for colours and one for floats,
 * searched from the front by exact name. Setters and getters share the helpers below, and since
 * the lists are separate, one name can hold both a colour and a float.
 */
#include "platform/render/material.h"

namespace bs {

namespace {
// The result points into the list's own storage, so adding another name later can leave it
// dangling.
template <class T>
T* findIn(std::vector<std::pair<std::string, T>>& list, std::string_view property) {
  for (auto& [name, value] : list)
    if (name == property) return &value;
  return nullptr;
}
template <class T>
const T* findIn(const std::vector<std::pair<std::string, T>>& list, std::string_view property) {
  for (const auto& [name, value] : list)
    if (name == property) return &value;
  return nullptr;
}
template <class T>
void setIn(std::vector<std::pair<std::string, T>>& list, std::string_view property, T value) {
  // Overwriting a match keeps each name unique within its list.
  if (T* found = findIn(list, property)) *found = value;
  else list.emplace_back(std::string(property), value);
}
}  // namespace

void Material::setColor(std::string_view property, Color value) { setIn(colors_, property, value); }
void Material::setFloat(std::string_view property, float value) { setIn(floats_, property, value); }
const Color* Material::findColor(std::string_view property) const { return findIn(colors_, property); }
const float* Material::findFloat(std::string_view property) const { return findIn(floats_, property); }

Color Material::getColor(std::string_view property, Color fallback) const {
  const Color* c = findColor(property);
  return c ? *c : fallback;
}

float Material::getFloat(std::string_view property, float fallback) const {
  const float* f = findFloat(property);
  return f ? *f : fallback;
}

}  // namespace bs
