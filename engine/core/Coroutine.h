#pragma once

// The coroutine library types under their standard names. emscripten's libc++ ships them only as
// <experimental/coroutine>, which its clang accepts for the same language feature.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
