/*
 * Lets a test write JSON files, build them through the real content loader and look at the
 * resulting scene or error. SetUp registers the types, attaches the store and writes a valid
 * project.json; the loader is created on first use, so a test can add files before then. The load
 * and errorOf helpers both write the scene "Main" and build it, but load alone makes it the
 * engine's scene, which at and componentAt then search.
 */
#pragma once
// A content folder in a temporary directory, an engine with every game type plus a few test types, and helpers
// to load what the folder holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/type_list.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

namespace bs::test {

// Records the handler calls a button makes.
class Counter : public Component {
 public:
  int hits = 0;
  std::vector<int32_t> picks;
  void hit() { ++hits; }
  void pick(int32_t n) { picks.push_back(n); }
  // These names are what a binding's "method" refers to, and error messages list them, so a change
  // here alters the text that the binding cases expect.
  static void describe(TypeBuilder<Counter>& t) { t.method("hit", &Counter::hit).method("pick", &Counter::pick); }
};

// A component with a field of every kind content can set.
class Holder : public Component {
 public:
  bool flag = false;
  int32_t count = 0;
  float speed = 0;
  std::string title;
  Vec2 size{};
  Vec3 offset{};
  Quat turn{};
  Color tint{};
  Ref<GameObject> target;
  Ref<Text> label;
  Ref<Counter> counter;
  Array<Ref<GameObject>> items;
  Array<Ref<Text>> labels;
  Array<float> weights;
  Prefab bullet;
  bool laterSetAtStart = false;  // the reference to an object further down the file, as its start saw it
  // The size is tested first, so a shorter list gives false instead of an index out of range.
  void start() override { laterSetAtStart = items.size() == 4 && items[3].alive(); }
  // laterSetAtStart is left out, so content cannot set it and it reports just what start saw.
  static void describe(TypeBuilder<Holder>& t) {
    t.field("flag", &Holder::flag)
        .field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("title", &Holder::title)
        .field("size", &Holder::size)
        .field("offset", &Holder::offset)
        .field("turn", &Holder::turn)
        .field("tint", &Holder::tint)
        .field("target", &Holder::target)
        .field("label", &Holder::label)
        .field("counter", &Holder::counter)
        .field("items", &Holder::items)
        .field("labels", &Holder::labels)
        .field("weights", &Holder::weights)
        .field("bullet", &Holder::bullet);
  }
};

// Owns its directory and deletes it at the end; a copy would delete the same one twice, so copying
// is disabled.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "bs_content_XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }
  // Replaces a file that exists. The temporary stream closes at the end of its statement, so the
  // text is on file before a loader opens it.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p(file(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

 private:
  std::string path_;
};

// The project cases replace exact pieces of this text, so its spelling and spacing matter to them.
inline const char* kProjectJson = R"({
  "buildList": [{"index": 0, "name": "Main"}, {"index": 1, "name": "Other"}],
  "layers": {"0": "Default", "2": "Ignore Raycast", "5": "UI", "8": "NoBeamHit"},
  "app": {"socialPage": "https://example.com/s", "privacyPolicy": "https://example.com/p",
          "otherGames": ["https://example.com/1", "https://example.com/2", "https://example.com/3",
                         "https://example.com/4"]}
})";

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bs::log().clear();
    registerAllTypes(engine.types());
    engine.types().add<Holder>("Holder");
    engine.types().add<Counter>("Counter");
    engine.setStore(&store);
    folder.write("project.json", kProjectJson);
  }
  content::Content& content() {
    if (!content_) content_ = std::make_unique<content::Content>(engine, folder.path());
    return *content_;
  }
  // Builds `text` as the scene "Main"; an error fails the test.
  Scene& load(const std::string& text) {
    folder.write("scenes/Main.json", text);
    try {
      return engine.setScene(content().loadScene("Main", 0));
    } catch (const std::exception& e) {
      // Records the failure without stopping the test, so an empty scene is returned to keep the
      // reference valid.
      ADD_FAILURE() << e.what();
      return engine.newScene("failed");
    }
  }
  // The error building `text` as the scene "Main" gives, or "" when it builds.
  std::string errorOf(const std::string& text) {
    folder.write("scenes/Main.json", text);
    try {
      content().loadScene("Main", 0);
    } catch (const content::ContentError& e) {
      return e.what();
    }
    return "";
  }
  GameObject& at(const std::string& path) {
    Ref<GameObject> o = engine.scene()->find(path);
    if (!o) throw std::runtime_error("nothing at " + path);
    return *o;
  }
  template <class T>
  T& componentAt(const std::string& path) {
    return *at(path).get<T>();
  }

  Engine engine;
  MemoryStore store;
  TempFolder folder;

 private:
  // Declared last, so it is destroyed before the engine and the folder it was built from.
  std::unique_ptr<content::Content> content_;
};

}  // namespace bs::test
