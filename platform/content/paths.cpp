/*
 * Walks a path through the object tree one name at a time. The first character chooses the
 * starting point, a root or the holder, and each further part moves to a child, to the parent or
 * nowhere. Failures are returned as text in PathLookup::why instead of thrown, so callers can add
 * their own position to the message.
 */
#include "platform/content/paths.h"

#include <fmt/format.h>

#include "platform/scene/game_object.h"

namespace bs::content {

namespace {

// Siblings may share a name; the first in child order is taken.
GameObject* childNamed(const GameObject& parent, std::string_view name) {
  for (GameObject* c : parent.transform().children())
    if (c->name() == name) return c;
  return nullptr;
}

std::string childList(const std::vector<GameObject*>& objects) {
  std::string list;
  // Ten objects give eight names followed by ", ...", which keeps the message short.
  for (std::size_t i = 0; i < objects.size() && i < 8; ++i) list += (i ? ", \"" : "\"") + objects[i]->name() + "\"";
  if (objects.size() > 8) list += ", ...";
  return list.empty() ? "none" : list;
}

}  // namespace

PathLookup findObject(std::string_view path, GameObject* holder, const std::vector<GameObject*>& roots) {
  auto missing = [&](std::string why) { return PathLookup{nullptr, fmt::format("no object at path \"{}\": {}", path, why)}; };
  if (path.empty()) return missing("the path is empty");

  GameObject* at = nullptr;
  std::string_view rest = path;
  // The part of the path covered so far, kept only for messages.
  std::string walked;
  if (rest.front() == '/') {
    rest.remove_prefix(1);
    std::size_t slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    for (GameObject* r : roots)
      if (r->name() == rootName) {
        at = r;
        break;
      }
    if (!at) return missing(fmt::format("there is no root object \"{}\" (roots: {})", rootName, childList(roots)));
    walked = "/" + std::string(rootName);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // "/Canvas" and "/Canvas/" both leave `rest` empty, so the slash has to be checked to refuse
    // the second.
    if (slash != std::string_view::npos && rest.empty()) return missing("a path does not end with '/'");
  } else if (rest.front() == '.') {
    if (!holder) return missing("a relative path needs an object to start from; start it with '/'");
    at = holder;
    walked = holder->path();
  } else {
    return missing("a path starts with '/' (a root) or with ./ or ../ (from the object holding the field)");
  }

  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) return missing("a path does not end with '/'");
    if (part.empty()) return missing("a path has no empty parts (\"//\")");
    if (part == ".") continue;
    if (part == "..") {
      // A root has no parent, so ".." cannot lead from one root to another.
      GameObject* parent = at->transform().parentObject();
      if (!parent) return missing(fmt::format("\"{}\" has no parent", walked));
      at = parent;
      walked = at->path();
      continue;
    }
    GameObject* child = childNamed(*at, part);
    if (!child)
      return missing(fmt::format("\"{}\" has no child \"{}\" (children: {})", walked, part,
                                 childList(at->transform().children())));
    at = child;
    walked += "/" + std::string(part);
  }
  return {at, {}};
}

ComponentPath splitComponentPath(std::string_view path) {
  // Both parts are views into `path`, whose text must outlive them. "/Canvas#" gives an empty
  // type, just like "/Canvas".
  std::size_t hash = path.rfind('#');
  if (hash == std::string_view::npos) return {path, {}};
  return {path.substr(0, hash), path.substr(hash + 1)};
}

}  // namespace bs::content
