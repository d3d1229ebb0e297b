#pragma once
// One door for coroutine support: g++ has <coroutine>, clang 14 (the browser toolchain) only the
// experimental header.
#if __has_include(<coroutine>) && !defined(CHAINFALL_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
