// The content loader on arbitrary bytes, read once as a scene file and once as a template file. Each reading
// either builds or fails with a ContentError that names its file; any other exception, a crash, a sanitizer report
// or a leak is a bug. Scenes and templates may refer to the shipped templates.
//   build/fuzz/fuzz_content fuzz/corpus/content
// With BS_FUZZ_VERBOSE set, each reading prints whether it built, or its error (to check the seeds).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/type_list.h"
#include "fuzz/scratch_folder.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/store/memory_store.h"

namespace {

namespace fs = std::filesystem;
using bs::content::ContentError;

[[noreturn]] void bug(const char* reading, const std::exception& e) {
  std::fprintf(stderr, "reading the input as %s threw something other than a ContentError: %s\n", reading, e.what());
  std::abort();
}

bool verbose() {
  static const bool on = std::getenv("BS_FUZZ_VERBOSE") != nullptr;
  return on;
}

void expectPlaced(const char* reading, const ContentError& e) {
  if (verbose()) std::fprintf(stderr, "as %s: %s\n", reading, e.what());
  if (e.file().empty()) {
    std::fprintf(stderr, "reading the input as %s gave an error that names no file: %s\n", reading, e.what());
    std::abort();
  }
}

// An engine with every game type and the shipped content; a folder of templates made of the shipped ones plus
// "fuzzed", the template under test, which a fresh library reads each time.
struct World {
  bs::Engine engine;
  bs::MemoryStore store;
  bs::content::Content content{engine, BS_CONTENT_DIR};
  std::string templates;

  World() {
    bs::registerAllTypes(engine.types());
    engine.setStore(&store);
    templates = bs::fuzz::scratchFolder("content");  // the template under test is written anew for every input
    for (const auto& entry : fs::directory_iterator(fs::path(BS_CONTENT_DIR) / "templates"))
      fs::create_symlink(entry.path(), fs::path(templates) / entry.path().filename());
  }
  static World& world();
};

World& World::world() {
  static World* w = new World;  // lives as long as the process: the fuzzer never returns from its loop
  return *w;
}

void asScene(World& w, const std::string& text) {
  try {
    bs::content::Document doc = bs::content::parseDocument("fuzzed.json", text);
    std::unique_ptr<bs::Scene> scene = w.content.buildScene(doc, "Fuzzed", 0);
    if (verbose()) std::fprintf(stderr, "as a scene: built\n");
  } catch (const ContentError& e) {
    expectPlaced("a scene", e);
  } catch (const std::exception& e) {
    bug("a scene", e);
  }
}

void asTemplate(World& w, const std::string& text) {
  std::ofstream(fs::path(w.templates) / "fuzzed.json", std::ios::binary | std::ios::trunc) << text;
  bs::Scene into(w.engine, "fuzzed templates", -1, false);
  bs::content::TemplateLibrary library(into, w.templates, w.content.types(), w.content.project().layers);
  try {
    std::string why;
    bool built = library.forEmbedding("fuzzed", why) != nullptr;
    if (verbose()) std::fprintf(stderr, "as a template: %s\n", built ? "built" : why.c_str());
  } catch (const ContentError& e) {
    expectPlaced("a template", e);
  } catch (const std::exception& e) {
    bug("a template", e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = World::world();
  std::string text(reinterpret_cast<const char*>(data), size);
  asScene(w, text);
  asTemplate(w, text);
  bs::log().clear();
  return 0;
}
