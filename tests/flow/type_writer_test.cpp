// The text reveal: one 16-bit unit more every 0.08 s from the empty label to the full text, and a skip that always
// moves on to the next text from the empty label.
#include "flow/type_writer.h"
#include "flow_fixture.h"

namespace bs::test {
namespace {

class TypeWriterTest : public FlowTest {
 protected:
  // 0.01 s frames: eight of them add up to exactly the 0.08 s of one step.
  static constexpr float kFrame = 0.01f;
  static constexpr int kFramesPerLetter = 8;

  TypeWriter& writer(std::vector<std::string> texts, bool active = true) {
    GameObject& panel = object("Briefing", active);
    label_ = &panel.add<Text>();
    label_->text = "as the scene made it";
    TypeWriter& w = panel.add<TypeWriter>();
    w.goatTalkingText = label_;
    for (std::string& t : texts) w.goatText.push_back(std::move(t));
    return w;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // What the label shows at each step from now on, sampled in the middle of each step.
  std::vector<std::string> nextSteps(int count) {
    std::vector<std::string> seen;
    frames(kFramesPerLetter / 2);
    for (int i = 0; i < count; ++i) {
      seen.push_back(label_->text);
      frames(kFramesPerLetter);
    }
    return seen;
  }
  using Texts = std::vector<std::string>;
  Text* label_ = nullptr;
};

TEST_F(TypeWriterTest, RevealsOneLetterEveryStepAndKeepsTheFullText) {
  writer({"abc", "de"});
  play();  // the reveal begins when the panel wakes, before any frame
  EXPECT_EQ(label_->text, "");
  EXPECT_EQ(nextSteps(6), (Texts{"", "a", "ab", "abc", "abc", "abc"}));
}

TEST_F(TypeWriterTest, EachLetterComesExactlyOneStepAfterTheLast) {
  writer({"abc"});
  play();
  std::vector<int> changedAtFrame;
  std::string last = label_->text;
  for (int frame = 1; frame <= 40; ++frame) {
    frames(1);
    if (label_->text != last) changedAtFrame.push_back(frame);
    last = label_->text;
  }
  EXPECT_EQ(changedAtFrame, (std::vector<int>{8, 16, 24}));
}

TEST_F(TypeWriterTest, SkippingMovesOnToTheNextTextAndAfterTheLastBackToTheFirst) {
  TypeWriter& w = writer({"abc", "de"});
  play();
  frames(40);
  w.SkipToNextText();
  EXPECT_EQ(label_->text, "");
  EXPECT_EQ(nextSteps(4), (Texts{"", "d", "de", "de"}));
  w.SkipToNextText();
  EXPECT_EQ(nextSteps(4), (Texts{"", "a", "ab", "abc"}));
}

TEST_F(TypeWriterTest, ASkipInTheMiddleRestartsWithTheNextTextAtOnce) {
  TypeWriter& w = writer({"abc", "de"});
  play();
  frames(2 * kFramesPerLetter + 2);
  ASSERT_EQ(label_->text, "ab");
  ASSERT_EQ(press(w, "SkipToNextText"), PressResult::Ran);
  EXPECT_EQ(label_->text, "");
  EXPECT_EQ(nextSteps(4), (Texts{"", "d", "de", "de"})) << "the old reveal is gone, not running alongside";
}

TEST_F(TypeWriterTest, WithOneTextEverySkipStartsItAgain) {
  TypeWriter& w = writer({"hi"});
  play();
  frames(12);
  ASSERT_EQ(label_->text, "h");
  w.SkipToNextText();
  EXPECT_EQ(nextSteps(3), (Texts{"", "h", "hi"}));
}

TEST_F(TypeWriterTest, APausedGameHoldsTheRevealWhereItIs) {
  writer({"abcdef"});
  play();
  frames(2 * kFramesPerLetter + 4);
  engine.setTimeScale(0.0f);
  frames(100);
  EXPECT_EQ(label_->text, "ab");
  engine.setTimeScale(1.0f);
  frames(kFramesPerLetter);
  EXPECT_EQ(label_->text, "abc");
}

TEST_F(TypeWriterTest, AnEmptyTextShowsTheEmptyLabelForOneStep) {
  writer({"", "x"});
  play();
  EXPECT_EQ(nextSteps(3), (Texts{"", "", ""}));
}

TEST_F(TypeWriterTest, AnEmptyListLeavesTheLabelAsTheSceneMadeIt) {
  TypeWriter& w = writer({});
  play();
  frames(20);
  EXPECT_EQ(label_->text, "as the scene made it");
  w.SkipToNextText();
  frames(20);
  EXPECT_EQ(label_->text, "as the scene made it");
}

TEST_F(TypeWriterTest, APanelThatStartsHiddenRevealsWhenItIsShown) {
  TypeWriter& w = writer({"ok"}, false);
  play();
  frames(50);
  EXPECT_EQ(label_->text, "as the scene made it");
  w.gameObject().setActive(true);
  EXPECT_EQ(nextSteps(3), (Texts{"", "o", "ok"}));
}

TEST_F(TypeWriterTest, ALetterOutsideTheBasicPlaneTakesTwoStepsAndNeverShowsHalfOfIt) {
  // "a", a rocket (one letter, two units), "é" (one unit, two bytes): four units, five steps.
  writer({"a\xF0\x9F\x9A\x80\xC3\xA9"});
  play();
  EXPECT_EQ(nextSteps(6), (Texts{"", "a", "a", "a\xF0\x9F\x9A\x80", "a\xF0\x9F\x9A\x80\xC3\xA9",
                                 "a\xF0\x9F\x9A\x80\xC3\xA9"}));
}

TEST(TextUnits, CountAndCutInSixteenBitUnits) {
  const std::string rocket = "\xF0\x9F\x9A\x80";
  EXPECT_EQ(utf16Length(""), 0u);
  EXPECT_EQ(utf16Length("abc"), 3u);
  EXPECT_EQ(utf16Length("\xC3\xA9\xE2\x82\xAC"), 2u) << "two- and three-byte letters are one unit each";
  EXPECT_EQ(utf16Length(rocket + rocket), 4u);
  EXPECT_EQ(utf16Prefix(rocket + "b", 1), "");
  EXPECT_EQ(utf16Prefix(rocket + "b", 2), rocket);
  EXPECT_EQ(utf16Prefix(rocket + "b", 3), rocket + "b");
  EXPECT_EQ(utf16Prefix("abc", 10), "abc");
  // Broken bytes count one each, so a broken text still reveals to its end.
  EXPECT_EQ(utf16Length("a\xFF\xC3"), 3u);
  EXPECT_EQ(utf16Prefix("a\xFF\xC3", 2), "a\xFF");
  EXPECT_EQ(utf16Prefix("a\xFF\xC3", 3), "a\xFF\xC3");
}

}  // namespace
}  // namespace bs::test
