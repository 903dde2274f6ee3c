// What the browser build's standard library (libc++ 13) lacks of C++20: the coroutine types in
// std, std::bit_cast, and floating-point from_chars/to_chars. Elsewhere these are the library's own.
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#ifdef __cpp_lib_bit_cast
#include <bit>
#endif

namespace compat {

template <class To, class From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#ifdef __cpp_lib_bit_cast
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
  return std::from_chars(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
#else
// Plain decimal text only (digits, one point, an optional sign), as the tables hold it; strtod
// reads it in the C locale the game keeps.
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
  std::string text(first, last);
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  v = read;
  return {first + (end - text.c_str()), std::errc()};
}
// The shortest text that reads back as the same float, as std::to_chars gives it.
inline std::to_chars_result ToChars(char* first, char* last, float v) {
  char buf[32];
  int n = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, size_t(n));
  return {first + n, std::errc()};
}
#endif

}  // namespace compat
