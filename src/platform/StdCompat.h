// What the browser build's standard library (libc++ 13) lacks of C++20: the coroutine types in
// std, std::bit_cast, and floating-point from_chars/to_chars. Elsewhere these are the library's own.
#pragma once
#include <cctype>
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
inline std::from_chars_result FromChars(const char* first, const char* last, float& v) {
  return std::from_chars(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
#else
// Decimal text as from_chars reads it: no leading space or '+', no hexadecimal; strtod and strtof
// read it in the C locale the game keeps.
template <class T, T (*read)(const char*, char**)>
std::from_chars_result readFloat(const char* first, const char* last, T& v) {
  std::string text(first, last);
  if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
      text.find_first_of("xX") != std::string::npos)
    return {first, std::errc::invalid_argument};
  char* end = nullptr;
  const T read_ = read(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  v = read_;
  return {first + (end - text.c_str()), std::errc()};
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
  return readFloat<double, std::strtod>(first, last, v);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& v) {
  return readFloat<float, std::strtof>(first, last, v);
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
