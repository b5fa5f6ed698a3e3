#pragma once
// Delayed calls, repeating calls and routine wake-ups of one scene's components, in scaled game seconds.
// Due entries fire in due-time order, ties in the order they were scheduled. A frame fires only what was pending
// when its turn began, so a call that schedules itself again waits for the next frame. The cost per frame is a look
// at the earliest entry until something falls due.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"

namespace bs {

class Component;
class Engine;
struct MethodInfo;

class Scheduler {
 public:
  void call(const Component& owner, const MethodInfo& method, double due, double period = -1.0);
  void wake(const Component& owner, uint64_t routine, double due);
  void cancel(const Component& owner, std::string_view method);
  void cancelAll(const Component& owner);
  bool pending(const Component& owner, std::string_view method) const;

  void run(double now, Engine& engine);
  std::size_t size() const { return heap_.size() - cancelled_; }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    HandleId owner;
    const MethodInfo* method;  // nullptr for a routine wake-up or a cancelled call
    double period;             // < 0: once
    uint64_t routine;          // 0 unless a wake-up
    bool live() const { return method != nullptr || routine != 0; }
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  void push(Entry e);

  std::vector<Entry> heap_;
  uint64_t nextSeq_ = 1;
  std::size_t cancelled_ = 0;
};

}  // namespace bs
