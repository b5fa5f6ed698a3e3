#pragma once
// Animation players. Headless they remember what they played and when; the renderer turns the clip names into
// simple motions.
#include <string>
#include <vector>

#include "platform/scene/game_object.h"

namespace bs {

// Plays named clips on request.
class Animation : public Component {
 public:
  Animation() = default;
  Animation(const Animation& other);
  ~Animation() override;

  Array<std::string> clips;  // the clips this object has
  std::string playAutomatically;  // a clip to play when the object awakes, or empty

  struct Played {
    std::string clip;
    int64_t frame;
    double time;  // scaled game seconds: a paused game holds its clips where they are
  };

  void play(const std::string& clip);
  bool isPlaying(const std::string& clip) const { return !played_.empty() && played_.back().clip == clip; }
  const std::string& lastClip() const;
  const std::vector<Played>& played() const { return played_; }
  int playCount(const std::string& clip) const;

  void awake() override {
    if (!playAutomatically.empty()) play(playAutomatically);
  }

  static void describe(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips).field("playAutomatically", &Animation::playAutomatically);
  }

 private:
  std::vector<Played> played_;  // the latest plays, oldest first
  std::vector<std::pair<std::string, int>> counts_;
};

// An animation controller: it plays its state machine once enabled (its start is the moment it begins).
class Animator : public Component {
 public:
  Animator() = default;
  Animator(const Animator& other);
  ~Animator() override;

  std::string controller;  // the name of the motion it plays
  void start() override;
  bool playing() const { return startedAtFrame_ >= 0 && enabled(); }
  int64_t startedAtFrame() const { return startedAtFrame_; }
  double startedAtTime() const { return startedAtTime_; }  // scaled game seconds
  static void describe(TypeBuilder<Animator>& t) { t.field("controller", &Animator::controller); }

 private:
  int64_t startedAtFrame_ = -1;
  double startedAtTime_ = 0;
};

// Every live Animation that has played a clip and every live Animator that has started, in any scene: the only
// objects that can be in motion, so the renderer finds them without looking through every object of a scene.
const std::vector<const Component*>& motionPlayers();

}  // namespace bs
