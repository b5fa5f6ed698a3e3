#include "platform/anim/animation.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

void Animation::play(const std::string& clip) {
  // Keep a short history: enough for tests and the renderer, bounded for a long session.
  if (played_.size() >= 64) played_.erase(played_.begin(), played_.begin() + 32);
  played_.push_back({clip, time().frameCount, time().time});
  auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == clip; });
  if (it == counts_.end()) counts_.emplace_back(clip, 1);
  else ++it->second;
}

void Animator::start() { startedAtFrame_ = time().frameCount; }

const std::string& Animation::lastClip() const {
  static const std::string none;
  return played_.empty() ? none : played_.back().clip;
}

int Animation::playCount(const std::string& clip) const {
  auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == clip; });
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace bs
