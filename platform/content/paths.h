#pragma once
// Paths to objects in content. "/Canvas/Loading" starts at a root of the file being loaded (the scene, or the
// template's own root); "./Muzzle" and "../Gun" start at the object that holds the field ("." and ".." alone name
// that object and its parent). A component is named by the path of its object, optionally with "#Type".
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/fwd.h"

namespace bs::content {

struct PathLookup {
  GameObject* object = nullptr;
  std::string why;  // when nothing is there: what is missing, for the error message
};

// `holder` may be null when only absolute paths make sense (the driver's queries).
PathLookup findObject(std::string_view path, GameObject* holder, const std::vector<GameObject*>& roots);

// "/Canvas/Loading#Text" -> {"/Canvas/Loading", "Text"}; no '#' gives an empty type.
struct ComponentPath {
  std::string_view object;
  std::string_view type;
};
ComponentPath splitComponentPath(std::string_view path);

}  // namespace bs::content
