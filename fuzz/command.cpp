// The driver's command parser on arbitrary bytes, read as a script: one command a line. Every line is a command,
// a skip or a parse error with a message; a command's numbers stay inside the limits the driver relies on.
//   build/fuzz/fuzz_command fuzz/corpus/command
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/driver/command.h"

namespace {

using namespace bs::driver;

void require(bool holds, const char* what, std::string_view line) {
  if (holds) return;
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(line.size()), line.data());
  std::abort();
}

void check(const Command& c, std::string_view line) {
  switch (c.verb) {
    case Verb::Step: require(c.frames >= 0 && c.frames <= kMaxFrames, "frames beyond the limit", line); break;
    case Verb::Run:
      require(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= kMaxSeconds, "seconds beyond the limit", line);
      break;
    case Verb::Tap:
      require(c.x >= 0 && c.x <= 1 && c.y >= 0 && c.y <= 1, "a tap off the screen", line);
      break;
    case Verb::Move:
    case Verb::Look:
    case Verb::Teleport:
      require(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z), "a coordinate that is not finite", line);
      break;
    case Verb::Call:
    case Verb::Get:
    case Verb::Set:
      if (c.verb != Verb::Get || !c.member.empty())
        require(!c.type.empty() && !c.member.empty(), "a TYPE.MEMBER with an empty half", line);
      break;
    case Verb::Load: require(!c.name.empty() || c.value >= 0, "a negative build index", line); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  while (!script.empty()) {
    std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    Parsed p = parseCommand(line);
    if (auto* c = std::get_if<Command>(&p)) check(*c, line);
    if (auto* e = std::get_if<ParseError>(&p)) require(!e->message.empty(), "a parse error without a message", line);
  }
  return 0;
}
