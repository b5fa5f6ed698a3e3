// The log of a long session: it keeps the most recent lines only, a reader that keeps up misses none, and one that
// falls behind is told how many it missed.
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"

namespace bs {
namespace {

std::string line(std::size_t n) { return "error: Shooter on /Enemy" + std::to_string(n) + ": update stopped"; }

TEST(Log, AWholeDayOfErrorsEveryFrameKeepsOnlyTheMostRecentLinesInOrder) {
  Log log;
  const std::size_t written = 60 * 60 * 60 * 24 / 10;  // a line every tenth frame for a day at 60 frames a second
  for (std::size_t n = 0; n < written; ++n) log.write(line(n));
  ASSERT_LE(log.lines().size(), Log::kCapacity);
  ASSERT_GE(log.lines().size(), Log::kCapacity / 2);
  EXPECT_EQ(log.dropped() + log.lines().size(), written);
  for (std::size_t i = 0; i < log.lines().size(); ++i)
    ASSERT_EQ(log.lines()[i], line(log.dropped() + i)) << "at " << i;
  EXPECT_TRUE(log.contains(line(written - 1)));
  EXPECT_FALSE(log.contains(line(0)));
}

TEST(Log, AReaderThatKeepsUpMissesNoLineAcrossTheDrops) {
  Log log;
  std::size_t next = 0, expected = 0;
  for (int burst = 0; burst < 200; ++burst) {
    for (int i = 0; i < 997; ++i) log.write(line(next++));
    for (const std::string& l : log.take()) ASSERT_EQ(l, line(expected++));
  }
  EXPECT_EQ(expected, next);
  EXPECT_GT(log.dropped(), 0u);
}

TEST(Log, AReaderThatFallsBehindIsToldHowManyLinesItMissedThenGetsTheRest) {
  Log log;
  log.write(line(0));
  ASSERT_EQ(log.take().size(), 1u);
  const std::size_t written = Log::kCapacity + 100;
  for (std::size_t n = 1; n <= written; ++n) log.write(line(n));
  std::vector<std::string> taken = log.take();
  ASSERT_FALSE(taken.empty());
  std::size_t missed = written - (taken.size() - 1);
  EXPECT_EQ(taken[0], "log: " + std::to_string(missed) + " older lines dropped");
  EXPECT_EQ(taken[1], line(missed + 1));
  EXPECT_EQ(taken.back(), line(written));
  EXPECT_TRUE(log.take().empty()) << "nothing new, nothing more to tell";
}

TEST(Log, ClearingStartsAfresh) {
  Log log;
  for (std::size_t n = 0; n < Log::kCapacity + 1; ++n) log.write(line(n));
  log.clear();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(log.dropped(), 0u);
  log.write("Active");
  EXPECT_EQ(log.take(), std::vector<std::string>{"Active"});
}

}  // namespace
}  // namespace bs
