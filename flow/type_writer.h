#pragma once
// A label that tells the player a list of texts, one at a time, letter by letter; a button moves on to the next
// text, and after the last one back to the first.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class TypeWriter : public Component {
 public:
  Ref<Text> goatTalkingText;  // the label the texts appear in
  Array<std::string> goatText;  // the texts, in order

  static constexpr float kLetterSeconds = 0.08f;

  // The reveal begins as soon as the panel is there.
  void awake() override { startRoutine(AnimateText()); }

  // Ends the reveal where it is and starts the next text from the empty label.
  void SkipToNextText();

  static void describe(TypeBuilder<TypeWriter>& t) {
    t.field("goatTalkingText", &TypeWriter::goatTalkingText).field("goatText", &TypeWriter::goatText);
    t.method("SkipToNextText", &TypeWriter::SkipToNextText);
  }

 private:
  Routine AnimateText();
  int32_t currentlyDisplayingText = 0;
};

// Texts are revealed in 16-bit units, as phones count them: a letter outside the basic multilingual plane takes
// two steps. The number of units of a UTF-8 text, and its longest prefix of at most `units` units that does not
// end inside a letter.
std::size_t utf16Length(const std::string& utf8);
std::string utf16Prefix(const std::string& utf8, std::size_t units);

}  // namespace bs
