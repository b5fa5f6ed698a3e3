// The controls file's parser on arbitrary bytes. Whatever the file holds, every setting comes out inside its
// range, each log line names the file and a line of it and no line costs more than one, and the settings read
// come back unchanged, without a complaint, from the file the game would write for them.
//   build/fuzz/fuzz_controls fuzz/corpus/controls
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/settings/controls.h"
#include "platform/log/log.h"

namespace {

void require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "controls: %s\n", what.c_str());
  std::abort();
}

bool within(float v, float min, float max) { return std::isfinite(v) && v >= min && v <= max; }

// Lines as the parser counts them: a last line without a newline counts, an empty text has none.
std::size_t lineCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); ++n) {
    std::size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return n;
}

// The line number a log line names after "<name>:".
long namedLine(const std::string& line, std::string_view name) {
  if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() || line[name.size()] != ':') return -1;
  char* end = nullptr;
  long n = std::strtol(line.c_str() + name.size() + 1, &end, 10);
  return end && *end == ':' ? n : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kName = "fuzzed/controls.conf";
  bs::log().clear();
  bs::ControlSettings read = bs::parseControls(text, kName);

  require(within(read.lookSensitivity, bs::kMinLookSensitivity, bs::kMaxLookSensitivity),
          "a look sensitivity outside its range");
  require(within(read.stickDeadZone, 0, bs::kMaxStickDeadZone), "a dead zone outside its range");
  require(within(read.soundVolume, 0, 1) && within(read.musicVolume, 0, 1), "a volume outside 0 to 1");
  require(read.graphics == bs::Graphics::Low || read.graphics == bs::Graphics::High, "a graphics quality of no name");

  const std::size_t lines = lineCount(text);
  require(bs::log().lines().size() <= lines, "more log lines than lines in the file");
  long previous = 0;
  for (const std::string& line : bs::log().lines()) {
    long n = namedLine(line, kName);
    require(n >= 1 && static_cast<std::size_t>(n) <= lines, "a log line that names no line of the file: " + line);
    require(n > previous, "two log lines for one line, or out of order: " + line);
    previous = n;
  }

  bs::log().clear();
  bs::ControlSettings again = bs::parseControls(bs::formatControls(read), kName);
  require(bs::log().lines().empty(), "the game's own file for these settings costs a log line: " +
                                         (bs::log().lines().empty() ? std::string() : bs::log().lines()[0]));
  require(again == read, "the settings do not survive being written and read back");
  return 0;
}
