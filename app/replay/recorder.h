#pragma once
// Records every mission run as it is played, whoever plays it (a finger on the window or the page, the driver, the
// bot): it sits on the engine's frame, where all of them meet, and takes each frame's input after the input step.
// A run starts as a gameplay scene is about to awake and ends after the first frame of the screen that follows it
// (or when the recorder goes, the program closing mid-mission); each finished run goes to the sink.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "app/replay/run_state.h"
#include "platform/engine.h"

namespace bs::replay {

class Recorder final : public FrameTap {
 public:
  // `replay` has everything but its frames, which `bytes` (a whole replay file) holds.
  using Sink = std::function<void(const Replay& replay, const std::string& bytes)>;

  // Puts itself on `engine`'s frame; `ads` is the ad service the game runs with.
  Recorder(Engine& engine, std::string ads, Sink sink);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Ends every run still being recorded, as it stands.
  void finishAll();
  bool recording() const { return !runs_.empty(); }

  uint32_t frameStarting(uint32_t micros) override;
  bool inputAction(Component& target, const MethodInfo* method, int32_t arg) override;
  void inputTaken() override;
  void sceneStarting(Scene& scene) override;
  void frameEnded() override;

 private:
  struct Run;
  void finish(Run& run);

  Engine& engine_;
  std::string ads_;
  Sink sink_;
  Frame frame_;  // the frame running now
  std::vector<std::unique_ptr<Run>> runs_;
};

}  // namespace bs::replay
