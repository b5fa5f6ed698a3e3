/*
 * Turns one line of text into a Command, a Skip or a ParseError, keeping no state between calls.
 * parseCommand reads the first word and finds its row in kForms; build then splits the rest,
 * checks the word count against that row and converts the words into the fields the verb uses. The
 * helpers report bad input by throwing Syntax, which parseCommand turns into a ParseError, so a
 * malformed line comes back as a value. Whether a path, type or scene exists is not checked at
 * this stage.
 */
#include "app/driver/command.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/content/values.h"

namespace bs::driver {

namespace {

struct Word {
  std::string text;
  std::size_t end;  // offset just after the word in the line
};

// Thrown by the helpers at any depth and caught in parseCommand. Exceptions of the JSON library
// are translated into it where they arise.
struct Syntax {
  std::string message;
};

// Counting '\r' as a space lets a line with a Windows ending parse like any other.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next word from `at`, or nothing at the end of the line.
std::optional<Word> nextWord(std::string_view line, std::size_t at) {
  while (at < line.size() && isSpace(line[at])) ++at;
  // Trailing blanks end here as well, so they do not count as a word.
  if (at >= line.size()) return std::nullopt;
  if (line[at] == '"') {
    // A backslash is stepped over together with the character after it, so an escaped quote does
    // not close the word. A backslash at the very end carries k past the line, which is why the
    // check below uses >= and reports an unclosed word.
    std::size_t k = at + 1;
    while (k < line.size() && line[k] != '"') k += line[k] == '\\' ? 2 : 1;
    if (k >= line.size()) throw Syntax{"a quoted word has no closing '\"'"};
    // Both quotes stay in the substring, which makes it a complete JSON string whose escapes the
    // JSON parser decodes.
    std::string_view quoted = line.substr(at, k + 1 - at);
    try {
      return Word{nlohmann::json::parse(quoted).get<std::string>(), k + 1};
    } catch (const nlohmann::json::exception&) {
      throw Syntax{fmt::format("{} is not a valid quoted word", quoted)};
    }
  }
  // A bare word runs to the next space, so a quote in its middle is an ordinary character.
  std::size_t k = at;
  while (k < line.size() && !isSpace(line[k])) ++k;
  return Word{std::string(line.substr(at, k - at)), k};
}

// Stops after `limit` words and leaves the rest unread, even an unclosed quote in it. The last
// word's `end` tells the caller where that rest begins.
std::vector<Word> words(std::string_view line, std::size_t from, std::size_t limit) {
  std::vector<Word> out;
  std::size_t at = from;
  while (out.size() < limit) {
    auto w = nextWord(line, at);
    if (!w) break;
    at = w->end;
    out.push_back(std::move(*w));
  }
  return out;
}

double number(const std::string& word, std::string_view what) {
  // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
  // make a good word fail.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  // The end pointer must reach the end of the word, so "5x" fails. "inf" and "nan" are read in
  // full and fail as not finite.
  if (word.empty() || end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v))
    throw Syntax{fmt::format("expected {}, got \"{}\"", what, word)};
  return v;
}

// A number that fits a float: a coordinate beyond its range would turn into infinity on the way in.
float real(const std::string& word, std::string_view what) {
  // 1e39 is a finite double and passes number(), but it is above float's maximum of about 3.4e38
  // and is refused before the cast.
  double v = number(word, what);
  if (std::abs(v) > std::numeric_limits<float>::max()) throw Syntax{fmt::format("expected {}, got \"{}\"", what, word)};
  return static_cast<float>(v);
}

// Both bounds are inclusive and the base is always 10, so "0x10" stops at the x and is refused.
int64_t integer(const std::string& word, int64_t lo, int64_t hi, std::string_view what) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(word.c_str(), &end, 10);
  if (word.empty() || end != word.c_str() + word.size() || errno == ERANGE || v < lo || v > hi)
    throw Syntax{fmt::format("expected {} ({}..{}), got \"{}\"", what, lo, hi, word)};
  return v;
}

// "Type.member" -> {"Type", "member"}.
std::pair<std::string, std::string> dotted(const std::string& word, std::string_view form) {
  std::size_t dot = word.find('.');
  // Exactly one dot with text on both sides: "A.b" passes, while ".b", "A.", "A.b.c" and an empty
  // word are refused.
  if (dot == std::string::npos || dot == 0 || dot + 1 == word.size() || word.find('.', dot + 1) != std::string::npos)
    throw Syntax{fmt::format("expected {}, got \"{}\"", form, word)};
  return {word.substr(0, dot), word.substr(dot + 1)};
}

struct Form {
  const char* verb;
  Verb kind;
  const char* usage;
  std::size_t minWords, maxWords;  // after the verb
};

// Verbs match by exact text, case included. `set` does its own counting in build, because its
// value may contain spaces.
constexpr Form kForms[] = {
    {"step", Verb::Step, "step N", 1, 1},
    {"run", Verb::Run, "run SECONDS", 1, 1},
    {"scene", Verb::Scene, "scene", 0, 0},
    {"press", Verb::Press, "press PATH", 1, 1},
    {"call", Verb::Call, "call TYPE.HANDLER [INT]", 1, 2},
    {"tap", Verb::Tap, "tap X Y", 2, 2},
    {"move", Verb::Move, "move X Y", 2, 2},
    {"look", Verb::Look, "look DX DY", 2, 2},
    {"teleport", Verb::Teleport, "teleport X Y Z", 3, 3},
    {"get", Verb::Get, "get PATH [TYPE.FIELD]", 1, 2},
    {"set", Verb::Set, "set PATH TYPE.FIELD VALUE", 3, 3},
    {"find", Verb::Find, "find TYPE", 1, 1},
    {"key", Verb::Key, "key NAME", 1, 1},
    {"setkey", Verb::SetKey, "setkey NAME VALUE", 2, 2},
    {"keys", Verb::Keys, "keys", 0, 0},
    {"statics", Verb::Statics, "statics", 0, 0},
    {"log", Verb::Log, "log", 0, 0},
    {"screenshot", Verb::Screenshot, "screenshot FILE", 1, 1},
    {"quit", Verb::Quit, "quit", 0, 0},
    {"load", Verb::Load, "load SCENE (a name or a build index)", 1, 1},
    {"sound", Verb::Sound, "sound", 0, 0},
};

// Other forms ask for one word more than they allow, so that a surplus shows in the count: `key A
// B` yields 2 words against a maximum of 1 and gets the usage text.
Command build(const Form& form, std::string_view line, const Word& verbWord) {
  // "set" takes the rest of the line as its JSON value; every other form is a list of words.
  std::vector<Word> args = words(line, verbWord.end, form.kind == Verb::Set ? 2 : form.maxWords + 1);
  if (form.kind == Verb::Set) {
    // The value is cut from the line itself, not from split words, so its inner spaces and quotes
    // survive.
    std::string_view rest = args.size() == 2 ? line.substr(args[1].end) : std::string_view{};
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
    if (args.size() < 2 || rest.empty()) throw Syntax{fmt::format("usage: {}", form.usage)};
    Command c;
    c.verb = Verb::Set;
    c.path = args[0].text;
    std::tie(c.type, c.member) = dotted(args[1].text, "TYPE.FIELD");
    try {
      c.json = content::Json::parse(rest);
    } catch (const nlohmann::json::exception& e) {
      std::string what = e.what();
      std::size_t column = what.find("column");
      std::size_t colon = column == std::string::npos ? what.find("] ") : what.find(": ", column);
      throw Syntax{fmt::format("the value is not JSON: {}", colon == std::string::npos ? what : what.substr(colon + 2))};
    }
    return c;
  }
  // Past this check arg(i) is valid for i below minWords; an optional word needs its own size
  // test, as in Call and Get.
  if (args.size() < form.minWords || args.size() > form.maxWords) throw Syntax{fmt::format("usage: {}", form.usage)};

  Command c;
  c.verb = form.kind;
  auto arg = [&](std::size_t i) -> const std::string& { return args[i].text; };
  switch (form.kind) {
    case Verb::Step: c.frames = integer(arg(0), 0, kMaxFrames, "a number of frames"); break;
    case Verb::Run: {
      c.seconds = number(arg(0), "a number of seconds");
      // NaN would slip through both comparisons, but number() has already refused it.
      if (c.seconds < 0 || c.seconds > kMaxSeconds)
        throw Syntax{fmt::format("expected seconds in 0..{}, got {}", kMaxSeconds, arg(0))};
      break;
    }
    case Verb::Press: c.path = arg(0); break;
    case Verb::Call:
      std::tie(c.type, c.member) = dotted(arg(0), "TYPE.HANDLER");
      // Without a second word c.arg stays empty, which keeps a missing integer distinct from an
      // explicit 0.
      if (args.size() == 2)
        c.arg = static_cast<int32_t>(integer(arg(1), std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(), "an integer argument"));
      break;
    case Verb::Tap:
      c.x = real(arg(0), "a screen coordinate 0..1");
      c.y = real(arg(1), "a screen coordinate 0..1");
      if (c.x < 0 || c.x > 1 || c.y < 0 || c.y > 1)
        throw Syntax{fmt::format("tap takes normalised screen coordinates 0..1, got {} {}", arg(0), arg(1))};
      break;
    case Verb::Move:
    case Verb::Look:
      c.x = real(arg(0), "a number");
      c.y = real(arg(1), "a number");
      break;
    case Verb::Teleport:
      c.x = real(arg(0), "a coordinate");
      c.y = real(arg(1), "a coordinate");
      c.z = real(arg(2), "a coordinate");
      break;
    case Verb::Get:
      c.path = arg(0);
      if (args.size() == 2) std::tie(c.type, c.member) = dotted(arg(1), "TYPE.FIELD");
      break;
    case Verb::Find: c.type = arg(0); break;
    case Verb::Key: c.name = arg(0); break;
    case Verb::SetKey:
      c.name = arg(0);
      c.value = static_cast<int32_t>(integer(arg(1), std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(), "a 32-bit integer"));
      break;
    case Verb::Screenshot: c.name = arg(0); break;
    case Verb::Load:
      // All digits means a build index, so a scene named only with digits cannot be loaded by
      // name, while "-1" is taken as a name. An empty quoted word goes to integer() and fails
      // there, so an empty c.name reliably marks an index.
      if (arg(0).find_first_not_of("0123456789") == std::string::npos)
        c.value = static_cast<int32_t>(integer(arg(0), 0, std::numeric_limits<int32_t>::max(), "a build index"));
      else
        c.name = arg(0);
      break;
    default: break;
  }
  return c;
}

}  // namespace

Parsed parseCommand(std::string_view line) {
  if (line.size() > kLongestLine)
    return ParseError{fmt::format("the line is longer than {} bytes, the most a command takes", kLongestLine)};
  try {
    std::size_t first = 0;
    while (first < line.size() && isSpace(line[first])) ++first;
    if (first == line.size() || line[first] == '#') return Skip{};
    // The check above has found a character that is not a space, so nextWord returns a word or
    // throws, and `verb` can be dereferenced without a test.
    std::optional<Word> verb = nextWord(line, 0);
    for (const Form& form : kForms)
      if (verb->text == form.verb) return build(form, line, *verb);
    std::vector<std::string> verbs;
    for (const Form& form : kForms) verbs.emplace_back(form.verb);
    return ParseError{fmt::format("unknown command \"{}\"{}", verb->text,
                                  content::suggestion(content::closest(verb->text, verbs)))};
  } catch (const Syntax& e) {
    return ParseError{e.message};
  }
}

}  // namespace bs::driver
