// Cutting a text at a separator.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Every part between separators, empty ones included: "a,,b" is three parts and a text
// without the separator (the empty text too) is one.
inline std::vector<std::string> SplitOn(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}
