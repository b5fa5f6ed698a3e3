/*
 * Turns a content folder into engine settings and scenes. install publishes the project's build
 * list, app settings and layers, then gives the engine a loader that goes through loadScene.
 * loadScene reads the scene's text, parses it if it is new, and passes the document to buildScene,
 * which creates the objects.
 */
#include "platform/content/content.h"

#include <fmt/format.h>

#include <filesystem>

#include "platform/content/object_builder.h"
#include "platform/content/values.h"
#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"

namespace bs::content {

namespace fs = std::filesystem;

namespace {
std::string& installed() {
  static std::string folder;
  return folder;
}

Project readProjectIn(const std::string& folder) {
  std::string file = (fs::path(folder) / "project.json").string();
  return readProject(readDocument(file, shownPath(file)));
}
}  // namespace

// Members initialise in the order the class declares them, so folder_ must precede project_, and
// both project_ and types_ must precede templates_.
Content::Content(Engine& engine, std::string folder)
    : engine_(engine),
      folder_(std::move(folder)),
      project_(readProjectIn(folder_)),
      types_(engine.types()),
      templates_(engine.templates(), (fs::path(folder_) / "templates").string(), types_, project_.layers) {}

const std::string& installedFolder() { return installed(); }

void Content::install() {
  installed() = folder_;
  engine_.setBuildList(project_.buildList);
  setAppSettings(project_.app);
  for (int i = 0; i < kLayerCount; ++i) layerNames().setName(i, project_.layers.names[static_cast<std::size_t>(i)]);
  // Reset first, so pairs set apart by an earlier install do not carry over.
  physics::layerMatrix() = {};
  for (auto [a, b] : project_.layersApart) physics::layerMatrix().setMeet(a, b, false);
  // The loader captures `this`, so this Content must outlive the engine's use of it. A failed load
  // is logged and becomes nullptr instead of an exception.
  engine_.setSceneLoader([this](Engine& engine, const std::string& name, int index) -> std::unique_ptr<Scene> {
    try {
      return loadScene(name, index);
    } catch (const std::exception& e) {
      engine.log().write(fmt::format("error: {}", e.what()));
      return nullptr;
    }
  });
}

Document Content::readScene(const std::string& name) const {
  std::string file = scenePath(name);
  return readDocument(file, shownPath(file));
}

std::string Content::scenePath(const std::string& name) const {
  return (fs::path(folder_) / "scenes" / (name + ".json")).string();
}

std::unique_ptr<Scene> Content::buildScene(const Document& doc, const std::string& name, int buildIndex) {
  return doc.guard([&] {
    auto scene = std::make_unique<Scene>(engine_, name, buildIndex);
    scene->beginBuild();
    Where root;
    requireObject(doc.root, root, "a scene: {\"objects\": [...]}");
    allowOnly(doc.root, root, {"objects"});
    auto objects = doc.root.find("objects");
    if (objects == doc.root.end()) fail(root, "a scene needs \"objects\"");
    Where list = root.member("objects");
    if (!objects->is_array()) fail(list, fmt::format("expected a list of objects, got {}", describe(*objects)));
    FieldWriter writer(types_, &templates_);
    ObjectBuilder builder(types_, writer, &templates_, project_.layers);
    for (std::size_t i = 0; i < objects->size(); ++i)
      builder.build(*scene, (*objects)[i], list.element(static_cast<int>(i)), nullptr);
    // Runs after the whole list is built, so it is given the roots from later rows too.
    writer.resolve(scene->roots());
    return scene;
  });
}

std::unique_ptr<Scene> Content::loadScene(const std::string& name, int buildIndex) {
  std::string file = scenePath(name);
  std::string shown = shownPath(file);
  std::string text = readText(file, shown);
  std::unique_ptr<const Document>& last = parsed_[name];
  // The file is read at every load but parsed only when its text differs, so an edited scene shows
  // at its next load. If parsing throws, the earlier document stays in place and the next load
  // tries again.
  if (!last || last->text != text) last = std::make_unique<const Document>(parseDocument(shown, std::move(text)));
  return buildScene(*last, name, buildIndex);
}

// Builds each scene of the build list and discards it. Calling loadScene directly lets an error
// reach the caller, where the installed loader would log it and go on.
void Content::checkAll() {
  templates_.loadAll();
  for (std::size_t i = 0; i < project_.buildList.size(); ++i)
    loadScene(project_.buildList[i], static_cast<int>(i));
}

}  // namespace bs::content
