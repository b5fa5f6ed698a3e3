#include "app/autoplay/door.h"

#include <array>

#include "platform/scene/scene.h"

namespace bs::autoplay {

namespace {

constexpr std::string_view kCodePrefix = "CODE:";

template <class F>
bool anyIn(const GameObject& object, F&& test) {
  if (test(object)) return true;
  for (GameObject* child : object.transform().children())
    if (anyIn(*child, test)) return true;
  return false;
}

// The text of the first Text under `object` (itself included).
std::string labelOf(const GameObject& object) {
  Ref<Text> text = object.getInChildren<Text>();
  return text ? text->text : std::string();
}

}  // namespace

std::string codeOnPanel(const GameObject& panel) {
  std::string code;
  anyIn(panel, [&](const GameObject& o) {
    Ref<Text> t = o.get<Text>();
    if (!t || t->text.rfind(kCodePrefix, 0) != 0) return false;
    for (char c : t->text.substr(kCodePrefix.size()))
      if (c != ' ') code += c;
    return true;
  });
  return code;
}

std::vector<Ref<Code>> codePanelsIn(const GameObject& group) {
  std::vector<Ref<Code>> out;
  anyIn(group, [&](const GameObject& o) {
    for (Code* c : o.getAll<Code>()) out.emplace_back(c);
    return false;
  });
  return out;
}

Button* nextDoorKey(const std::vector<Ref<Code>>& panels) {
  for (const Ref<Code>& ref : panels) {
    Code* code = ref.get();
    if (!code) continue;
    const std::array<Ref<GameObject>, 4> stages{code->one, code->two, code->three, code->four};
    for (std::size_t k = 0; k < stages.size(); ++k) {
      GameObject* stage = stages[k].get();
      if (!stage || !stage->activeInHierarchy()) continue;
      // The panel is the stage's parent; the code is written on it.
      GameObject* panel = stage->transform().parentObject();
      std::string letters = panel ? codeOnPanel(*panel) : std::string();
      if (k >= letters.size()) return nullptr;
      std::string letter(1, letters[k]);
      Button* key = nullptr;
      anyIn(*stage, [&](const GameObject& b) {
        Ref<Button> button = b.get<Button>();
        if (!button || !b.activeInHierarchy() || labelOf(b) != letter) return false;
        key = button.get();
        return true;
      });
      return key;
    }
  }
  return nullptr;
}

}  // namespace bs::autoplay
