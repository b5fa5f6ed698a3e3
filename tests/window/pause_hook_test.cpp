// Escape, a lost focus or a minimised window pause the game through the scene's own Pause component.
#include "app/window/pause_hook.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace bs::test {
namespace {

// Counted outside the component because the tests create it through its type description and keep
// no pointer to it. SetUp puts it back to zero.
int gPauses = 0;

class FakePause : public Component {
 public:
  void pause() { ++gPauses; }
  void continu() {}
  // The pause request finds the handler by the name registered here, so these strings matter and
  // not just the C++ names.
  static void describe(TypeBuilder<FakePause>& t) { t.method("pause", &FakePause::pause).method("continu", &FakePause::continu); }
};

class NoPauseMethod : public Component {
 public:
  void continu() {}
  static void describe(TypeBuilder<NoPauseMethod>& t) { t.method("continu", &NoPauseMethod::continu); }
};

class PauseHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gPauses = 0;
    engine.newScene("GamePlay");
  }
  // A component made the way content makes it: through its registered description.
  Component& attach(GameObject& o, const char* typeName) {
    // The type must have been registered under this name first, since the result is used without a
    // check.
    const TypeInfo* type = engine.types().find(typeName);
    return o.attach(type->create(), type);
  }
  Engine engine;
};

// The request only queues the handler: the count is still 0 after it and becomes 1 once a frame
// has run.
TEST_F(PauseHookTest, ThePauseComponentsPauseHandlerRunsInTheNextFrame) {
  engine.types().add<FakePause>("Pause");
  attach(engine.scene()->create("PauseMenu"), "Pause");
  EXPECT_TRUE(requestPause(engine));
  EXPECT_EQ(gPauses, 0);
  engine.frame(0.016f);
  EXPECT_EQ(gPauses, 1);
}

// The conditions are added one at a time: type unknown, type known but unused, component on an
// inactive object, and an active component under another type name.
TEST_F(PauseHookTest, WithoutAnActivePauseNothingHappens) {
  EXPECT_FALSE(requestPause(engine)) << "no such type";
  engine.types().add<FakePause>("Pause");
  EXPECT_FALSE(requestPause(engine)) << "none in the scene";
  GameObject& hidden = engine.scene()->create("Hidden");
  attach(hidden, "Pause");
  hidden.setActive(false);
  EXPECT_FALSE(requestPause(engine)) << "only on an inactive object";
  engine.scene()->create("Other").add<FakePause>();  // made in code under its C++ name, not as "Pause"
  EXPECT_FALSE(requestPause(engine));
  // A frame is run to show that none of the refused requests left a call waiting.
  engine.frame(0.016f);
  EXPECT_EQ(gPauses, 0);
}

// The type name matches and the object is active, but no "pause" method is described, so the
// request reports false.
TEST_F(PauseHookTest, APauseWithoutAPauseHandlerIsLeftAlone) {
  engine.types().add<NoPauseMethod>("Pause");
  attach(engine.scene()->create("PauseMenu"), "Pause");
  EXPECT_FALSE(requestPause(engine));
}

TEST_F(PauseHookTest, ThePauseGoneBeforeTheFrameIsNotCalled) {
  engine.types().add<FakePause>("Pause");
  GameObject& menu = engine.scene()->create("PauseMenu");
  attach(menu, "Pause");
  ASSERT_TRUE(requestPause(engine));
  // Replacing the scene removes the component after the request was accepted. The waiting call
  // must then be dropped without counting as a stopped callback.
  engine.newScene("MainMenu");
  engine.frame(0.016f);
  EXPECT_EQ(gPauses, 0);
  EXPECT_EQ(engine.stoppedCallbacks(), 0u);
}

}  // namespace
}  // namespace bs::test
