/*
 * Keeps calls and routine wake-ups in one heap with the earliest due entry at the front, and run()
 * pops what has fallen due. Entries hold a handle to their component, so one that has been
 * destroyed is found missing at its turn. Cancelling only blanks an entry; cancelled_ counts the
 * blanks until run() pops them.
 */
#include "platform/time/scheduler.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

void Scheduler::push(Entry e) {
  e.seq = nextSeq_++;
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::call(const Component& owner, const MethodInfo& method, double due, double period) {
  push({due, 0, owner.handle(), &method, period, 0});
}

void Scheduler::wake(const Component& owner, uint64_t routine, double due) {
  push({due, 0, owner.handle(), nullptr, -1.0, routine});
}

void Scheduler::cancel(const Component& owner, std::string_view method) {
  for (Entry& e : heap_)
    if (e.method && e.owner == owner.handle() && e.method->name == method) {
      // due and seq stay untouched, so the heap order still holds without a rebuild.
      e.method = nullptr;
      ++cancelled_;
    }
}

void Scheduler::cancelAll(const Component& owner) {
  for (Entry& e : heap_)
    if (e.method && e.owner == owner.handle()) {
      e.method = nullptr;
      ++cancelled_;
    }
}

bool Scheduler::pending(const Component& owner, std::string_view method) const {
  return std::any_of(heap_.begin(), heap_.end(), [&](const Entry& e) {
    return e.method && e.owner == owner.handle() && e.method->name == method;
  });
}

void Scheduler::run(double now, Engine& engine) {
  // Entries pushed during this run get a seq of at least limit, so a zero-period repeat cannot
  // loop forever here.
  const uint64_t limit = nextSeq_;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < limit) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    // Copied out because the call may push and reallocate heap_.
    Entry e = heap_.back();
    heap_.pop_back();
    if (!e.live()) {
      --cancelled_;
      continue;
    }
    auto* owner = static_cast<Component*>(gHandles.lookup(e.owner));
    if (!owner) continue;  // its component is gone, and the call with it
    if (e.routine) {
      owner->resumeRoutine(e.routine);
      continue;
    }
    // Reschedule first, so the call may cancel itself.
    if (e.period >= 0) push({e.due + e.period, 0, e.owner, e.method, e.period, 0});
    engine.guard(*owner, e.method->name, [&] { e.method->call(*owner, 0); });
  }
}

}  // namespace bs
