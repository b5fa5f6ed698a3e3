/*
 * Plays a recorded run through the engine's frame hooks and compares it with the recording as it
 * goes. begin sets the store and loads the scene, and sceneStarting then puts the starting state
 * in place and makes the RunWatch. After that frameStarting gives a frame its recorded time,
 * inputTaken its input, and frameEnded compares the checksum and moves next_ on. The hooks share
 * next_ as the index of the frame playing and finished_ as the mark that the replay has let go of
 * the game.
 */
#include "app/replay/player.h"

#include <fmt/format.h>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/pointer.h"
#include "platform/ui/ui.h"

namespace bs::replay {

namespace {

// The separator is left out while the text is still empty, so keys a = 1 and b = 2 give "a 1, b
// 2".
std::string keyList(const std::vector<std::pair<std::string, int32_t>>& keys) {
  std::string out;
  for (const auto& [name, value] : keys) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, value);
  return out.empty() ? "none" : out;
}

}  // namespace

std::string differences(const Outcome& recorded, const Outcome& replayed) {
  std::vector<std::string> d;
  if (recorded.screen != replayed.screen)
    d.push_back(fmt::format("it ended on \"{}\" where the run ended on \"{}\"", replayed.screen, recorded.screen));
  auto number = [&](const char* what, int64_t was, int64_t now) {
    if (was != now) d.push_back(fmt::format("{} {} where the run had {}", what, now, was));
  };
  number("score", recorded.score, replayed.score);
  number("kills", recorded.kills, replayed.kills);
  number("health", recorded.health, replayed.health);
  // The times are compared exactly but told to two decimals, so 12.339 and 12.341 differ and both
  // read 12.34 in the message.
  if (recorded.timeLeft != replayed.timeLeft)
    d.push_back(fmt::format("{:.2f} s left where the run had {:.2f} s", replayed.timeLeft, recorded.timeLeft));
  // The lists are compared in order: the same keys and values written in another order count as a
  // difference.
  if (recorded.keysWritten != replayed.keysWritten)
    d.push_back(fmt::format("it wrote {} where the run wrote {}", keyList(replayed.keysWritten),
                            keyList(recorded.keysWritten)));
  return fmt::format("{}", fmt::join(d, "; "));
}

// controls_ starts as the engine's own, because begin can reach frameEnded, which puts them back,
// before a frame has started.
Player::Player(Engine& engine, Replay replay, std::string file)
    : engine_(engine), replay_(std::move(replay)), file_(std::move(file)), controls_(engine.controls()) {
  engine_.setTap(this);
}

// A tap put on the engine after this one stays there.
Player::~Player() {
  if (engine_.tap() == this) engine_.setTap(nullptr);
}

// store_ has to be set before the load: sceneStarting dereferences it.
bool Player::begin(Store& store) {
  store_ = &store;
  engine_.setStore(&store);
  try {
    if (!engine_.loadNow(replay_.start.scene)) stop(fmt::format("its scene \"{}\" does not load", replay_.start.scene));
  } catch (const ReplayError& e) {
    stop(e.what());
  }
  // With no frames to play, the end is compared at once, and begin returns false if it differs.
  if (!finished_ && replay_.frames.empty()) frameEnded();
  return failure_.empty();
}

void Player::sceneStarting(Scene& scene) {
  if (watch_) return;  // the screen after the mission
  watch_ = std::make_unique<RunWatch>(engine_, scene);
  putBack(engine_, replay_.start, *store_, file_);
}

// The first reason is kept; a later stop changes nothing in the message.
void Player::stop(std::string why) {
  finished_ = true;
  if (failure_.empty()) failure_ = fmt::format("replay {}: {}", file_, why);
}

uint32_t Player::frameStarting(uint32_t micros) {
  controls_ = engine_.controls();  // the player's, with what they changed between frames (a key on the desktop)
  if (finished_ || next_ >= replay_.frames.size()) return micros;
  return replay_.frames[next_].micros;
}

double Player::frameSeconds(std::size_t ahead) const {
  if (finished_ || next_ + ahead >= replay_.frames.size()) return -1;
  return seam::secondsOf(replay_.frames[next_ + ahead].micros);
}

// True lets an action through: the replay's own while applying_ is set, and live ones once it has
// finished.
bool Player::inputAction(Component&, const MethodInfo*, int32_t) { return applying_ || finished_; }

void Player::apply(const Action& a) {
  Scene* scene = engine_.scene();
  GameObject* object = scene ? scene->objectAt(a.object) : nullptr;
  // The index is checked before use, since a game that went otherwise may have fewer components
  // there.
  Component* target =
      object && a.component < object->components().size() ? object->components()[a.component].get() : nullptr;
  std::string what = a.method.empty() ? "press" : fmt::format("call of {}", a.method);
  if (!target) return stop(fmt::format("frame {}: the recorded {} finds nothing at object {} component {}", next_, what,
                                       a.object, a.component));
  if (a.method.empty()) {
    auto* button = dynamic_cast<Button*>(target);
    if (!button || button->press() != PressResult::Ran)
      stop(fmt::format("frame {}: the recorded press of {} does not press a button there", next_,
                       object->path()));
    return;
  }
  const MethodInfo* method = target->type().method(a.method);
  if (!method) return stop(fmt::format("frame {}: {} has no handler \"{}\"", next_, object->path(), a.method));
  engine_.callHandler(*target, *method, a.arg);
}

void Player::inputTaken() {
  if (finished_ || next_ >= replay_.frames.size()) return;
  const Frame& f = replay_.frames[next_];
  // Without this mark inputAction would turn the recorded actions away like live ones.
  applying_ = true;
  // An action that fails sets finished_, and the rest of the frame's actions are skipped.
  for (const Action& a : f.actions)
    if (!finished_) apply(a);
  applying_ = false;
  PlayerInput& in = input();
  in.move = seam::fromUnits(f.move, seam::kWalkPerDeflection);
  in.look = seam::fromUnits(f.look, seam::kLookPerDegree);
  in.jump = f.jump;
  pointerPosition() = seam::fromUnits(f.pointer, seam::kPointerPerPicture);
  // An aspect of 0 leaves the camera with the one it has.
  if (f.aspect != 0)
    if (Scene* scene = engine_.scene())
      if (Camera* camera = Camera::main(*scene)) camera->aspect = f.aspect;
}

void Player::frameEnded() {
  // A recorded tap on the options panel changed the run's controls, not the player's, whose keeper would save them.
  engine_.controls() = controls_;
  if (finished_ || !watch_) return;
  if (next_ < replay_.frames.size()) {
    const Frame& f = replay_.frames[next_];
    watch_->afterFrame();
    // Only frames that carry a checksum are compared. A mismatch returns before next_ moves, so
    // framesPlayed leaves the differing frame out.
    if (f.checksum && *f.checksum != watch_->checksum())
      return stop(fmt::format("frame {} ({:.2f} s into the run): the game went otherwise than when it was recorded "
                              "(its checksum differs)",
                              next_, engine_.clock().unscaledTime - replay_.start.clock.unscaledTime));
    ++next_;
  }
  // The last frame falls through to here in the same call, so the outcome is taken at that frame's
  // end.
  if (next_ < replay_.frames.size()) return;
  finished_ = true;
  outcome_ = watch_->outcome(replay_.start);
  if (std::string d = differences(replay_.outcome, outcome_); !d.empty()) stop("it played to another end: " + d);
}

}  // namespace bs::replay
