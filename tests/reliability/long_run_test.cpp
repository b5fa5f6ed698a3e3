// A long session in one process: the bot plays all thirty missions again and again on the same engine. From the
// second pass on the passes are alike (everything unlocked, nothing left to buy), and nothing the engine keeps
// grows from one to the next: the objects alive, the templates, the pending calls and the resident memory.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/type_list.h"
#include "combat/player_health.h"
#include "missions/kills.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/store/memory_store.h"

namespace bs::test {
namespace {

// Resident memory of this process, in KiB, from /proc.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

struct AfterPass {
  bool allWon;
  std::size_t templates, objects, pending;
  long residentKiB;
};

class LongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    bs::log().clear();
    kills::reset();
    PlayerHealth::resetStatics();
    input() = PlayerInput{};
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }

  AfterPass pass() {
    if (!engine.loadNow("Splash")) return {};
    autoplay::Autoplay::Options options;
    options.print = [](std::string_view) {};
    autoplay::Autoplay bot(engine, options);
    bot.start();
    for (int frame = 0; !bot.finished() && frame < 600000; ++frame) engine.frame(1.0f / 60.0f);
    return {bot.allWon(), engine.templates().objectCount(), engine.scene()->objectCount(),
            engine.scene()->scheduler().size(), residentKiB()};
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
};

TEST_F(LongRun, PassAfterPassOfTheWholeGameNothingGrows) {
  ASSERT_TRUE(pass().allWon) << "the first pass buys and unlocks everything";
  AfterPass second = pass();
  for (int n = 3; n <= 4; ++n) {
    AfterPass later = pass();
    SCOPED_TRACE("pass " + std::to_string(n));
    EXPECT_TRUE(later.allWon);
    EXPECT_EQ(later.templates, second.templates);
    EXPECT_EQ(later.objects, second.objects);
    EXPECT_EQ(later.pending, second.pending);
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer holds freed memory back, so its resident size grows
    // A pass writes some hundreds of log lines; anything that kept a copy of a scene would cost megabytes.
    EXPECT_LT(later.residentKiB - second.residentKiB, 1024) << "KiB grown since the second pass";
#endif
  }
}

}  // namespace
}  // namespace bs::test
