/*
 * Reads a door's code from the names of a sign's children and turns it into the next key to press.
 * Signs and panels are gathered from a mission's object tree as Refs; the panel's active stage
 * then serves as the position in the code, so no count of keys pressed is kept here.
 */
#include "app/autoplay/door.h"

#include <array>

#include "platform/scene/scene.h"

namespace bs::autoplay {

namespace {

constexpr std::string_view kLetterPrefix = "Letter ";

// Depth first, parent before children, stopping at the first object that passes. Inactive objects
// are visited too, so callers that care must test for that.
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

std::string codeOnSign(const GameObject& sign) {
  std::string code;
  for (GameObject* letter : sign.transform().children())
    if (letter->name().rfind(kLetterPrefix, 0) == 0) code += letter->name().substr(kLetterPrefix.size());
  return code;
}

std::vector<Ref<GameObject>> codeSignsIn(const GameObject& group) {
  std::vector<Ref<GameObject>> out;
  anyIn(group, [&](const GameObject& o) {
    if (o.name() == "CodeSign") out.emplace_back(const_cast<GameObject*>(&o));
    // Never reporting a match keeps the walk going through the whole tree.
    return false;
  });
  return out;
}

std::vector<Ref<Code>> codePanelsIn(const GameObject& group) {
  std::vector<Ref<Code>> out;
  anyIn(group, [&](const GameObject& o) {
    for (Code* c : o.getAll<Code>()) out.emplace_back(c);
    return false;
  });
  return out;
}

Button* nextDoorKey(const std::vector<Ref<Code>>& panels, const std::string& letters) {
  for (const Ref<Code>& ref : panels) {
    Code* code = ref.get();
    if (!code) continue;
    const std::array<Ref<GameObject>, 4> stages{code->one, code->two, code->three, code->four};
    // The index of the first active stage is the number of letters already in: with "ABCD" and
    // `three` showing, k is 2 and the key wanted is "C".
    for (std::size_t k = 0; k < stages.size(); ++k) {
      GameObject* stage = stages[k].get();
      if (!stage || !stage->activeInHierarchy()) continue;
      // An empty code, its sign not yet read, ends here at k = 0.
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
