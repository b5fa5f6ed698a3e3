#pragma once
// A renderer's own material: the look it draws with plus named colour and float properties that components set
// at run time ("_Color", "_BeamLength", ...). The renderer reads the properties its look knows.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/color.h"

namespace bs {

class Material {
 public:
  void setColor(std::string_view property, Color value);
  void setFloat(std::string_view property, float value);
  bool hasColor(std::string_view property) const { return findColor(property) != nullptr; }
  bool hasFloat(std::string_view property) const { return findFloat(property) != nullptr; }
  // The property's value, or `fallback` while nothing has set it.
  Color getColor(std::string_view property, Color fallback = Color::white()) const;
  float getFloat(std::string_view property, float fallback = 0.0f) const;

 private:
  const Color* findColor(std::string_view property) const;
  const float* findFloat(std::string_view property) const;
  // A handful of properties per material: a short list beats a map.
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace bs
