// The command parser on its own: what each line means, and what a malformed line is told.
#include <gtest/gtest.h>

#include "app/driver/command.h"
#include "platform/math/vec.h"

namespace bs::driver {
namespace {

// Feeds single lines to parseCommand, whose result is one of three things: a command, a skip or an
// error with a message. This helper unwraps the command and records a test failure for the other
// two, then hands back a default Command so that the remaining checks still run. Its counterpart
// errorOf unwraps the message instead, and the table of malformed lines compares that word for
// word. The last test only asks that no input makes the parser throw.
Command parsed(std::string_view line) {
  Parsed p = parseCommand(line);
  if (auto* e = std::get_if<ParseError>(&p)) ADD_FAILURE() << line << ": " << e->message;
  if (std::holds_alternative<Skip>(p)) ADD_FAILURE() << line << ": skipped";
  auto* c = std::get_if<Command>(&p);
  return c ? *c : Command{};
}

// A line that was wrongly accepted or skipped yields "(no error)", so the comparison fails with
// readable text and no null pointer is followed.
std::string errorOf(std::string_view line) {
  Parsed p = parseCommand(line);
  auto* e = std::get_if<ParseError>(&p);
  return e ? e->message : "(no error)";
}

TEST(CommandParser, BlankLinesAndCommentsAreSkipped) {
  // Covers nothing at all, blanks only, and a # with or without space around it.
  for (std::string_view line : {"", "   ", "\t", "# a comment", "   # indented comment", "#step 3"})
    EXPECT_TRUE(std::holds_alternative<Skip>(parseCommand(line))) << '"' << line << '"';
}

TEST(CommandParser, ReadsTheArgumentsOfEachCommand) {
  EXPECT_EQ(parsed("step 12").frames, 12);
  EXPECT_DOUBLE_EQ(parsed("run 3.5").seconds, 3.5);
  EXPECT_EQ(parsed("press /Canvas/Play").path, "/Canvas/Play");
  // Quotes let a path hold a space and are not part of the result; unquoted, the space would end
  // the word.
  EXPECT_EQ(parsed(R"(press "/Canvas/Play Button")").path, "/Canvas/Play Button");

  Command call = parsed("call Level.level_start 7");
  EXPECT_EQ(call.verb, Verb::Call);
  EXPECT_EQ(call.type, "Level");
  EXPECT_EQ(call.member, "level_start");
  EXPECT_EQ(call.arg, 7);
  // Leaving out the argument is kept distinct from passing 0.
  EXPECT_FALSE(parsed("call MainMenu.play").arg.has_value());

  Command tap = parsed("tap 0.25 1");
  EXPECT_FLOAT_EQ(tap.x, 0.25f);
  EXPECT_FLOAT_EQ(tap.y, 1.0f);
  Command tp = parsed("teleport 1 -2.5 3e2");
  // An exponent is accepted, 3e2 being 300, and these values are exact in a float, so plain
  // equality will do.
  EXPECT_EQ((bs::Vec3{tp.x, tp.y, tp.z}), (bs::Vec3{1, -2.5f, 300}));

  Command get = parsed("get /Canvas/Title Text.text");
  EXPECT_EQ(get.path, "/Canvas/Title");
  EXPECT_EQ(get.type, "Text");
  EXPECT_EQ(get.member, "text");
  // TYPE.FIELD may be left out of get, and an empty type is how the command shows it.
  EXPECT_TRUE(parsed("get /Canvas").type.empty());

  Command set = parsed(R"(set /Canvas/Title Text.text   "two  spaces kept"  )");
  // The value is the rest of the line read as JSON, not split into words: spaces inside the string
  // survive and those around it do not.
  EXPECT_EQ(set.json, "two  spaces kept");
  EXPECT_EQ(parsed(R"(set /A Holder.items ["/B", null])").json, content::Json::parse(R"(["/B", null])"));

  Command setkey = parsed("setkey lev7 7");
  EXPECT_EQ(setkey.name, "lev7");
  EXPECT_EQ(setkey.value, 7);
  // The lowest 32-bit value is still accepted; the table below refuses 2147483648, one above the
  // highest.
  EXPECT_EQ(parsed("setkey grandtotal -2147483648").value, INT32_MIN);
  EXPECT_EQ(parsed("load GamePlay").name, "GamePlay");
  // A number fills value and leaves name empty, which is how loading by index is told from loading
  // by name.
  EXPECT_EQ(parsed("load 4").value, 4);
  EXPECT_TRUE(parsed("load 4").name.empty());
  EXPECT_EQ(parsed("  quit  ").verb, Verb::Quit);
}

// A line and the exact message it must produce, so rewording a message in the parser means
// changing its row too.
struct Malformed {
  const char* line;
  const char* message;
};

class MalformedLine : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedLine, SaysWhatIsWrong) { EXPECT_EQ(errorOf(GetParam().line), GetParam().message); }

// Some rows differ only in which check refuses them: "run nan" is not taken as a number, while
// "run -2" is one but out of range. 1e300, -1e39 and 3.5e38 are ordinary doubles, yet they exceed
// the largest float, about 3.4e38. Cases are named by position because the lines hold characters
// that test names may not, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLine,
    ::testing::Values(Malformed{"stpe 3", R"(unknown command "stpe" (did you mean "step"?))"},
                      Malformed{"fly", R"(unknown command "fly")"},
                      Malformed{"step", "usage: step N"},
                      Malformed{"step 1 2", "usage: step N"},
                      Malformed{"step -1", R"(expected a number of frames (0..1000000), got "-1")"},
                      Malformed{"step 2.5", R"(expected a number of frames (0..1000000), got "2.5")"},
                      Malformed{"step 99999999999", R"(expected a number of frames (0..1000000), got "99999999999")"},
                      Malformed{"run soon", R"(expected a number of seconds, got "soon")"},
                      Malformed{"run nan", R"(expected a number of seconds, got "nan")"},
                      Malformed{"run -2", "expected seconds in 0..86400, got -2"},
                      Malformed{"tap 1.5 0", "tap takes normalised screen coordinates 0..1, got 1.5 0"},
                      Malformed{"tap 0.5", "usage: tap X Y"},
                      Malformed{"move 1e300 0", R"(expected a number, got "1e300")"},
                      Malformed{"look 0 -1e39", R"(expected a number, got "-1e39")"},
                      Malformed{"teleport 0 0 3.5e38", R"(expected a coordinate, got "3.5e38")"},
                      Malformed{"call Level", R"(expected TYPE.HANDLER, got "Level")"},
                      Malformed{"call Level.level_start x", R"(expected an integer argument (-2147483648..2147483647), got "x")"},
                      Malformed{"get /A Text.text.more", R"(expected TYPE.FIELD, got "Text.text.more")"},
                      Malformed{"set /A Text.text", "usage: set PATH TYPE.FIELD VALUE"},
                      Malformed{"set /A Text.text Hello",
                                "the value is not JSON: syntax error while parsing value - invalid literal; last read: 'H'"},
                      Malformed{"set /A Holder.speed 1e400", "the value is not JSON: number overflow parsing '1e400'"},
                      Malformed{"setkey lev2 2147483648",
                                R"(expected a 32-bit integer (-2147483648..2147483647), got "2147483648")"},
                      Malformed{"press \"/Canvas", "a quoted word has no closing '\"'"},
                      Malformed{"scene now", "usage: scene"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CommandParser, NeverThrowsOnArbitraryBytes) {
  // A small fuzz: every prefix of a few tricky lines, and bytes of every value.
  std::string tricky = "set \"/A\\\"B\" Holder.items [\"/x\", {\"template\": \"a\"}] \xff\xfe \"unterminated";
  // The prefixes run from empty to the whole line, so the cut falls once at every place, inside
  // the quoted path, its escapes and the JSON too. The bytes ff and fe are never valid UTF-8.
  for (std::size_t n = 0; n <= tricky.size(); ++n) EXPECT_NO_THROW(parseCommand(tricky.substr(0, n)));
  for (int b = 0; b < 256; ++b) {
    // Built with an explicit length of 1 so that byte 0 really is in the line; as a C string it
    // would just end it.
    std::string line = "get " + std::string(1, static_cast<char>(b));
    EXPECT_NO_THROW(parseCommand(line));
  }
}

}  // namespace
}  // namespace bs::driver
