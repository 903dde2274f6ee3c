/*
 * Turns raw bytes into UTF-8 text. The inherited loaders call loadData, which lets Decode choose a
 * converter from the first bytes. The converters treat damage differently: broken UTF-16 throws,
 * which loadData turns into a log line and false, while broken UTF-8 is patched and decoding goes
 * on.
 */
#include "config/TextDecoder.h"

#include <stdexcept>

#include "diagnostics/GameLog.h"
#include "platform/Utf8.h"

namespace {
std::string fromUtf16(std::string_view b, bool bigEndian) {
  if (b.size() % 2) throw std::runtime_error("UTF-16 text with an odd number of bytes");
  // Takes a byte offset, not a unit index: little-endian 41 00 at i has its high byte at i + 1 and
  // gives 0x0041.
  auto unit = [&](size_t i) -> char16_t {
    auto hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
    auto lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
    return char16_t((hi << 8) | lo);
  };
  std::string out;
  out.reserve(b.size());
  for (size_t i = 0; i < b.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The second unit takes bytes i + 2 and i + 3, so both must exist before it is read.
      if (i + 3 >= b.size()) throw std::runtime_error("UTF-16 text ends inside a surrogate pair");
      char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) throw std::runtime_error("UTF-16 text with an unpaired surrogate");
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      throw std::runtime_error("UTF-16 text with an unpaired surrogate");
    }
    engine::AppendUtf8(out, c);
  }
  return out;
}

// Well-formed sequences pass through; every broken one becomes U+FFFD, as a lenient decoder does.
std::string fromUtf8(std::string_view b) {
  std::string out;
  out.reserve(b.size());
  size_t i = 0;
  while (i < b.size()) {
    auto c = static_cast<unsigned char>(b[i]);
    // Length 0 marks a byte that cannot start a sequence, such as a stray continuation byte 0x80
    // to 0xBF.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= b.size();
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; ok && k < len; ++k) {
      auto cc = static_cast<unsigned char>(b[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (ok) {
      out.append(b.substr(i, len));
      i += len;
    } else {
      engine::AppendUtf8(out, 0xFFFD);
      // Moving on by one byte keeps a good character that follows a broken start: E2 41 gives
      // U+FFFD and then "A".
      ++i;
    }
  }
  return out;
}
}  // namespace

std::string TextDecoder::Decode(std::string_view bytes) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // Each mark is honoured for the byte order it names.
  if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return fromUtf16(bytes.substr(2), true);
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return fromUtf16(bytes.substr(2), false);
  // Left in place, the mark would pass as a valid character and become the first one of the text.
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return fromUtf8(bytes.substr(3));
  return fromUtf8(bytes);
}

bool TextDecoder::loadData(std::string_view data) {
  try {
    // Assigned only once Decode has returned, so a throw leaves the earlier text in place.
    _data = Decode(data);
    return true;
  } catch (const std::exception& e) {
    GameLog::Error(std::string("[TextLoader] load data error : ") + e.what(), GameLog::OffScreen);
    return false;
  }
}
