/*
 * Loads template files on demand into one scene and caches their root objects by name. A lookup
 * that misses the cache reads the file, builds its object tree and then resolves its references.
 * Building can come back into the same lookup, so an entry moves through Building, Resolving and
 * Ready, and that state tells an allowed reference from a template that contains itself.
 */
#include "platform/content/template_library.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "platform/content/object_builder.h"

namespace bs::content {

namespace fs = std::filesystem;

namespace {
// The name becomes part of a path, so "sub/x" and "../x" are refused before the disk is touched.
bool isTemplateName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos;
}
}  // namespace

GameObject* TemplateLibrary::get(std::string_view name, std::string& why, bool embedding) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    if (!isTemplateName(name)) {
      why = fmt::format("\"{}\" is not a template name (a file name in the templates folder, without \".json\")", name);
      return nullptr;
    }
    fs::path file = fs::path(folder_) / (std::string(name) + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      why = fmt::format("no template named \"{}\" (there is no {})", name, shownPath(file.string()));
      return nullptr;
    }
    return load(std::string(name));
  }
  // An unfinished entry means its load is still on the call stack: if A embeds B and B embeds A,
  // the second request for A finds it unfinished and is refused.
  if (embedding && it->second.state != State::Ready) {
    why = fmt::format("template \"{}\" would contain a copy of itself", name);
    return nullptr;
  }
  if (!it->second.root) {  // referred to from inside its own file before its root exists
    why = fmt::format("template \"{}\" is not built yet", name);
    return nullptr;
  }
  return it->second.root.get();
}

GameObject* TemplateLibrary::load(const std::string& name) {
  fs::path file = fs::path(folder_) / (name + ".json");
  Document doc = readDocument(file.string(), shownPath(file.string()));
  // Entered before the build, so nested lookups find it instead of loading the file again. Map
  // references stay valid while nested loads insert other entries.
  Entry& entry = entries_[name];
  try {
    doc.guard([&] {
      FieldWriter writer(types_, this);
      ObjectBuilder builder(types_, writer, this, layers_);
      // The callback stores the root before build returns, so a reference from inside the tree can
      // already get it.
      GameObject& root = builder.build(into_, doc.root, Where{}, nullptr, name,
                                       [&](GameObject& created) { entry.root = Ref<GameObject>(created); });
      entry.state = State::Resolving;
      writer.resolve({&root});
      entry.state = State::Ready;
    });
  } catch (...) {
    // A broken template is not kept: the next use reports it again. Its half-built objects stay inactive in the
    // template scene, which never runs.
    if (GameObject* half = entry.root.get()) half->setActive(false);
    entries_.erase(name);
    throw;
  }
  return entry.root.get();
}

std::vector<std::string> TemplateLibrary::names() const {
  std::vector<std::string> out;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

void TemplateLibrary::loadAll() {
  for (const std::string& name : names()) {
    std::string why;
    if (!forEmbedding(name, why)) throw ContentError("", why);
  }
}

std::string TemplateLibrary::nameOf(const GameObject& object) const {
  for (const auto& [name, entry] : entries_)
    if (entry.root.get() == &object) return name;
  return {};
}

}  // namespace bs::content
