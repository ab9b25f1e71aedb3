#pragma once
// What the two standard libraries the game builds with do not share, behind one set of names:
// libstdc++ natively, and the browser build's libc++ 13, which keeps coroutines under
// std::experimental. Code outside this header names compat:: for these and nothing else.
#if __has_include(<coroutine>)
#include <coroutine>
namespace compat {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace compat
#else
#include <experimental/coroutine>
// clang 14 says it will drop these names in its next version; this library has no others.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace compat
#endif
