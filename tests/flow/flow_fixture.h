#pragma once
// A screen built in code as the content loader would build it: objects, the screen's component with its fields
// set before anything wakes, a settings store in memory, web pages and interstitials recorded, and scene loads
// noted (with the game time they happened at) instead of performed, so the screen stays there to be looked at.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow/register_flow_types.h"
#include "flow/result_screens.h"
#include "platform/ads/ad_service.h"
#include "platform/browser/browser.h"
#include "platform/content/project.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

namespace bs::test {

// The pages the game asked to open, refused ones excluded.
class RecordingBrowser final : public Browser {
 public:
  std::vector<std::string>* opened;
  explicit RecordingBrowser(std::vector<std::string>* out) : opened(out) {}

 protected:
  bool launch(const std::string& address) override {
    opened->push_back(address);
    return true;
  }
};

class CountingAds final : public AdService {
 public:
  int* interstitials;
  explicit CountingAds(int* count) : interstitials(count) {}
  void showInterstitial() override { ++*interstitials; }
  void showRewarded(int32_t, RewardCompleted) override {}
  bool present() const override { return true; }
};

inline content::AppSettings testPages() {
  content::AppSettings s;
  s.socialPage = "https://studio.test/social";
  s.privacyPolicy = "https://studio.test/privacy";
  s.otherGames = {"https://store.test/one", "https://store.test/two", "https://store.test/three",
                  "https://store.test/four"};
  return s;
}

struct Load {
  std::string scene;
  double at;  // game seconds
  friend bool operator==(const Load&, const Load&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Load& l) { return os << l.scene << " at " << l.at << " s"; }

class FlowTest : public ::testing::Test {
 protected:
  // A frame time that adds up without rounding, so a delay of whole seconds ends exactly on a frame.
  static constexpr float kDt = 1.0f / 64.0f;

  void SetUp() override {
    bs::log().clear();
    Complete::reset();
    engine.setStore(&store);
    engine.setBuildList({"Splash", "MainMenu", "Garage", "LevelSelection", "GamePlay", "GamePlay2", "GameComplete",
                         "GameOver"});
    engine.setSceneLoader([this](Engine& e, const std::string& name, int) {
      loads.push_back({name, e.clock().time});
      return std::unique_ptr<Scene>();
    });
    content::setAppSettings(testPages());
    setBrowser(std::make_unique<RecordingBrowser>(&opened));
    setAds(std::make_unique<CountingAds>(&interstitials));
    freshScene();
  }
  // A new, empty screen under construction; the store keeps what it holds.
  void freshScene() {
    engine.newScene("Screen");
    scene().beginBuild();
  }
  void TearDown() override {
    setBrowser(nullptr);
    setAds(nullptr);
    content::setAppSettings({});
    engine.setTimeScale(1.0f);
    engine.setMasterVolume(1.0f);
  }

  Scene& scene() { return *engine.scene(); }
  // Ends the build: everything active wakes, and starts in the next frame.
  void play() { scene().activate(); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.frame(kDt);
  }
  void run(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }
  double now() const { return engine.clock().time; }
  // Runs frames up to the last one before game time `t`: the next frame reaches or passes it.
  void runUntilJustBefore(double t) {
    while (now() + kDt < t) step();
  }

  GameObject& object(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject& o = scene().create(name, parent);
    o.setActive(active);
    return o;
  }
  Ref<GameObject> objectRef(const std::string& name, bool active = true) { return Ref<GameObject>(object(name, active)); }
  Button& button(const std::string& name, bool interactable = true) {
    Button& b = object(name).add<Button>();
    b.interactable = interactable;
    return b;
  }
  Text& label(const std::string& name, std::string text = "") {
    Text& t = object(name).add<Text>();
    t.text = std::move(text);
    return t;
  }
  // A button that calls `method` of `target` (with `arg` for a handler that takes one), pressed as a finger would.
  PressResult press(Component& target, const std::string& method, int32_t arg = 0) {
    const MethodInfo* m = target.type().method(method);
    if (!m) throw std::logic_error("no handler " + method);
    Button& b = object("press " + method).add<Button>();
    b.onClick.push_back({Ref<Component>(&target), m, arg});
    return b.press();
  }
  std::map<std::string, int32_t> storeContents() const { return {store.values().begin(), store.values().end()}; }

  Engine engine;
  MemoryStore store;
  std::vector<Load> loads;
  std::vector<std::string> opened;
  int interstitials = 0;
};

}  // namespace bs::test
