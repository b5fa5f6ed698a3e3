#pragma once
// A content folder: project.json, scenes/<Name>.json and templates/<name>.json. It gives the engine its build
// list and a scene loader, and builds scenes and templates from the files.
//
// A scene file is {"objects": [ ...objects... ]}; the object format is in object_builder.h, the reference
// formats in field_writer.h and the project settings in project.h. content/README.md has it all with examples.
#include <map>
#include <memory>
#include <string>

#include "platform/content/document.h"
#include "platform/content/project.h"
#include "platform/content/template_library.h"
#include "platform/content/type_index.h"

namespace bs {
class Engine;
}

namespace bs::content {

class Content {
 public:
  // Reads the project settings of the folder `folder`; a broken project file throws its ContentError.
  Content(Engine& engine, std::string folder);
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  const Project& project() const { return project_; }
  const std::string& folder() const { return folder_; }
  TemplateLibrary& templates() { return templates_; }
  const TypeIndex& types() const { return types_; }

  // Gives the engine the build list and the scene loader, physics the layer names and the game the app settings.
  // A scene that fails to load is logged ("error: FILE:LINE:COL: POINTER: MESSAGE") and the running scene stays.
  void install();

  // Loading a scene in two steps, reading and building, so each can be timed.
  Document readScene(const std::string& name) const;
  std::unique_ptr<Scene> buildScene(const Document& doc, const std::string& name, int buildIndex);
  // Both, as the engine loads a scene: a scene loads again at each visit (every mission, the menus between them),
  // so its file is read each time but parsed only when its text is not the one parsed the time before.
  std::unique_ptr<Scene> loadScene(const std::string& name, int buildIndex);

  // Every template, then every scene of the build list, each built once and dropped. Throws the first error.
  void checkAll();

 private:
  std::string scenePath(const std::string& name) const;

  Engine& engine_;
  std::string folder_;
  Project project_;
  TypeIndex types_;
  TemplateLibrary templates_;
  std::map<std::string, std::unique_ptr<const Document>> parsed_;  // the scenes' last read files, by scene name
};

// The folder of the content installed last, "" before any: the game's own data files beside the scenes (the
// missions' star thresholds) are read from it when they are needed.
const std::string& installedFolder();

}  // namespace bs::content
