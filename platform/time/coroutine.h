#pragma once
// The coroutine header: <coroutine> where the standard library has it, else the experimental one (LLVM 14's libc++).
#if __has_include(<coroutine>)
#include <coroutine>
namespace bs::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace bs::coro
#else
#include <experimental/coroutine>
namespace bs::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace bs::coro
#endif
