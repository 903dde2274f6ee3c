/*
 * Writes the localised text of a key into the label on the same object, with an optional random
 * tint, placeholder and capitals. UpdateText() runs these steps in a fixed order. ToUpper() walks
 * the UTF-8 text, copies rich-text tags and unreadable bytes unchanged and passes each decoded
 * character to upper().
 */
#include "ui/LocalizedText.h"

#include "config/Localization.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Utf8.h"
#include "platform/Widgets.h"

engine::Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return engine::Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Relies on keys sorted by time. With keys at 0.2 and 0.6, a t of 0.3 blends a quarter of the
    // way.
    if (t <= b.time)
      return engine::Color::Lerp(a.color, b.color, b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f);
  }
  return keys.back().color;
}

void LocalizedText::UpdateText() {
  auto* label = gameObject() ? gameObject()->GetComponent<engine::Text>() : nullptr;
  if (!label) return;
  Localization* texts = Localization::GetInstance();
  if (!texts) return;  // already reported by the accessor
  std::string text = texts->GetString(key);
  if (randomColor) label->color = colorRange.Evaluate(engine::Random::value());
  // Done before the capitals, so the inserted text is raised too.
  if (!placeholder.empty()) Localization::ReplaceAll(text, "XXX", placeholder);
  if (capitalized) text = ToUpper(text);
  label->text = std::move(text);
}

namespace {
char32_t upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which has no case; 0xE9 becomes 0xC9.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Must precede the pair rule below, which would turn the dotless i into 0x130, the dotted
  // capital.
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  // Latin Extended-A pairs: upper even and lower odd, except the two runs that start odd.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  // Final sigma shares the capital of the ordinary one; subtracting 0x20 would give 0x3A2, which
  // is no letter.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

// "<color=#ffffffff>", "</color>", "<b>" …: no blank inside, closed on the same run.
size_t tagLength(std::string_view s, size_t at) {
  if (s[at] != '<') return 0;
  for (size_t i = at + 1; i < s.size(); ++i) {
    // "<b>" gives 3, while an empty "<>" gives 0 and is treated as plain text.
    if (s[i] == '>') return i > at + 1 ? i - at + 1 : 0;
    if (s[i] == ' ' || s[i] == '<') return 0;
  }
  return 0;
}
}  // namespace

std::string LocalizedText::ToUpper(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (size_t tag = tagLength(s, i)) {
      out.append(s.substr(i, tag));
      i += tag;
      continue;
    }
    auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text falls to length 1, fails the check below and is
    // copied as a raw byte.
    if (i + len > s.size()) len = 1;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 1 || b < 0x80;
    for (size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      // Each following byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
      c = (c << 6) | (cc & 0x3F);
    }
    if (ok) {
      engine::AppendUtf8(out, upper(c));
      i += len;
    } else {
      out += s[i++];  // not text we can read: kept byte for byte
    }
  }
  return out;
}
