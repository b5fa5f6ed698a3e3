#pragma once
// Stop-and-resume routines: C++20 coroutines owned by a component that wait scaled game seconds between steps.
//
//   Routine AnimateText() { for (...) { label->text = ...; co_await seconds(0.08f); } }
//   startRoutine(AnimateText());
//
// A routine runs at once up to its first wait; the scene's scheduler resumes it when the wait is over. Destroying
// the component or stopAllRoutines() ends it wherever it waits.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/time/coroutine.h"

namespace bs {

class Component;

class Routine {
 public:
  struct promise_type {
    Component* owner = nullptr;
    uint64_t serial = 0;
    bool running = false;  // inside resume(): stopping it must wait until it yields
    std::exception_ptr error;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await seconds(s): resume after s seconds of scaled game time (never while the time scale is 0).
struct WaitSeconds {
  float delay;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitSeconds seconds(float s) { return {s}; }
// co_await nextFrame(): resume in the next frame.
inline WaitSeconds nextFrame() { return {0.0f}; }

}  // namespace bs
