#include "flow/type_writer.h"

namespace bs {

namespace {

// One letter of a UTF-8 text: its length in bytes and in 16-bit units. A byte that does not start a well-formed
// letter counts as one letter of one unit, so that a broken text still reveals to its end.
struct Letter {
  std::size_t bytes;
  std::size_t units;
};

Letter letterAt(const std::string& s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
  if (length == 0 || i + length > s.size()) return {1, 1};
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xc0) != 0x80) return {1, 1};
  return {length, length == 4 ? 2u : 1u};
}

}  // namespace

std::size_t utf16Length(const std::string& utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    Letter l = letterAt(utf8, i);
    i += l.bytes;
    units += l.units;
  }
  return units;
}

std::string utf16Prefix(const std::string& utf8, std::size_t units) {
  std::size_t i = 0, taken = 0;
  while (i < utf8.size()) {
    Letter l = letterAt(utf8, i);
    if (taken + l.units > units) break;  // half a letter cannot be shown: it waits for its second unit
    i += l.bytes;
    taken += l.units;
  }
  return utf8.substr(0, i);
}

// (L + 1) steps of 0.08 s for a text of L units: the empty label first, the full text last. Each step reads the
// text afresh.
Routine TypeWriter::AnimateText() {
  for (std::size_t i = 0; i <= utf16Length(goatText[currentlyDisplayingText]); ++i) {
    goatTalkingText->text = utf16Prefix(goatText[currentlyDisplayingText], i);
    co_await seconds(kLetterSeconds);
  }
}

void TypeWriter::SkipToNextText() {
  stopAllRoutines();
  ++currentlyDisplayingText;
  if (currentlyDisplayingText >= goatText.size()) currentlyDisplayingText = 0;
  startRoutine(AnimateText());
}

}  // namespace bs
