#pragma once
// A scene with a canvas of buttons whose presses are recorded, and optionally a first-person body (play).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/shooting.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/scene/colliders.h"
#include "platform/physics/scene/first_person.h"
#include "platform/ui/ui.h"

namespace bs::test {

inline std::vector<std::string> gPressed;

// The handler the buttons are bound to; it records the argument it was pressed with.
class PressRecorder : public Component {
 public:
  void hit(int32_t which) { gPressed.push_back(std::to_string(which)); }
  static void describe(TypeBuilder<PressRecorder>& t) { t.method("hit", &PressRecorder::hit); }
};

// The scene's pause screen, as requestPause() finds it (the content name "Pause"); it counts the calls.
inline int gPauseCalls = 0;
class PauseCounter : public Component {
 public:
  void pause() { ++gPauseCalls; }
  static void describe(TypeBuilder<PauseCounter>& t) { t.method("pause", &PauseCounter::pause); }
};

class UiScene : public ::testing::Test {
 protected:
  void SetUp() override {
    gPressed.clear();
    gPauseCalls = 0;
    input() = PlayerInput{};
    engine.newScene("Ui");
    canvas_ = &engine.scene()->create("Canvas");
    canvas_->add<Canvas>();
    recorder_ = &engine.scene()->create("Handlers").add<PressRecorder>();
    gun_ = nullptr;
  }
  void TearDown() override { input() = PlayerInput{}; }

  // A button centred at `center`, in reference pixels of 1280×720 measured from the bottom-left.
  Button& button(const std::string& name, Vec2 center, Vec2 size, int32_t argument) {
    GameObject& o = engine.scene()->create(name, canvas_);
    auto& rt = o.add<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = center;
    rt.sizeDelta = size;
    o.add<Image>();
    auto& b = o.add<Button>();
    b.onClick.push_back({Ref<Component>(recorder_), typeInfoOf<PressRecorder>().method("hit"), argument});
    return b;
  }
  // A weapon's fire button: its first binding is the fire handler of weapon `slot` on a gun (which has no parts,
  // so its shot ends there), then the recorder, which counts the presses.
  Button& fireButton(const std::string& name, Vec2 center, Vec2 size, int32_t argument, int slot) {
    if (!gun_) gun_ = &engine.scene()->create("Gun").add<Shooting>();
    Button& b = button(name, center, size, argument);
    b.onClick.items().insert(b.onClick.items().begin(),
                             {Ref<Component>(gun_), typeInfoOf<Shooting>().method(kWeapons[slot].fire), 0});
    return b;
  }
  // A full-screen image over everything made so far.
  GameObject& cover() {
    GameObject& o = engine.scene()->create("Cover", canvas_);
    auto& rt = o.add<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    o.add<Image>().color = {0, 0, 0, 0.5f};
    return o;
  }
  void startPlaying() {
    GameObject& player = engine.scene()->create("Player");
    player.add<CharacterController>();
    player.add<FirstPersonBody>();
  }
  // A pause screen in the scene; gPauseCalls counts the times the game asks it to pause.
  void addPauseScreen() {
    engine.types().add<PauseCounter>("Pause");
    const TypeInfo* type = engine.types().find("Pause");
    engine.scene()->create("PauseMenu").attach(type->create(), type);
  }
  void frame() { engine.frame(1.0f / 60.0f); }

  Engine engine;

 private:
  GameObject* canvas_ = nullptr;
  PressRecorder* recorder_ = nullptr;
  Shooting* gun_ = nullptr;
};

}  // namespace bs::test
