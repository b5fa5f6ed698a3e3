/*
 * Records which clips were played and when animators started, and keeps one shared list of the
 * components that did. A component joins it at its first play or start, or when copied from a
 * listed one, and its destructor takes it out. The list holds plain pointers, so an entry must go
 * before its object does.
 */
#include "platform/anim/animation.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

namespace {

std::vector<const Component*>& players() {
  static std::vector<const Component*> list;
  return list;
}

void enlist(const Component& c) { players().push_back(&c); }

// The last entry fills the gap, so removal moves one pointer and the list keeps no order.
void unlist(const Component& c) {
  std::vector<const Component*>& list = players();
  auto it = std::find(list.begin(), list.end(), &c);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

const std::vector<const Component*>& motionPlayers() { return players(); }

// A copy keeps the original's history, so it is listed when the original is.
Animation::Animation(const Animation& other)
    : Component(other),
      clips(other.clips),
      playAutomatically(other.playAutomatically),
      played_(other.played_),
      counts_(other.counts_) {
  if (!played_.empty()) enlist(*this);
}

Animation::~Animation() {
  if (!played_.empty()) unlist(*this);
}

void Animation::play(const std::string& clip) {
  const Clock& clock = time();
  // Trimming 64 entries leaves 32, so the history never empties again and this is true at most
  // once per object.
  bool first = played_.empty();
  // Keep a short history: enough for tests and the renderer, bounded for a long session.
  if (played_.size() >= 64) played_.erase(played_.begin(), played_.begin() + 32);
  played_.push_back({clip, clock.frameCount, clock.time});
  if (first) enlist(*this);
  // Counts live apart from the history, so a play trimmed out of it still counts.
  auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == clip; });
  if (it == counts_.end()) counts_.emplace_back(clip, 1);
  else ++it->second;
}

const std::string& Animation::lastClip() const {
  static const std::string none;
  return played_.empty() ? none : played_.back().clip;
}

int Animation::playCount(const std::string& clip) const {
  auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == clip; });
  return it == counts_.end() ? 0 : it->second;
}

Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      startedAtFrame_(other.startedAtFrame_),
      startedAtTime_(other.startedAtTime_) {
  if (startedAtFrame_ >= 0) enlist(*this);
}

Animator::~Animator() {
  if (startedAtFrame_ >= 0) unlist(*this);
}

void Animator::start() {
  const Clock& clock = time();
  // A restart moves the stamp but must not list the object twice.
  bool first = startedAtFrame_ < 0;
  startedAtFrame_ = clock.frameCount;
  startedAtTime_ = clock.time;
  if (first) enlist(*this);
}

}  // namespace bs
