// The one place that includes the coroutine header: <coroutine> where the standard library has
// it, <experimental/coroutine> on older libc++ (the browser toolchain).
#pragma once

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace gs::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace gs::coro
#elif __has_include(<coroutine>)
#include <coroutine>
namespace gs::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace gs::coro
#else
#include <experimental/coroutine>
namespace gs::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace gs::coro
#endif
