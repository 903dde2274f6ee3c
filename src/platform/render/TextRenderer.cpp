#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Utf8.h"

namespace engine::render {
namespace {

// Labels on screen are used every frame; ones that changed go half a second later. A score in
// big type counts up several times a second, each of its pictures a tenth of a megabyte: kept for
// seconds, they filled the cache anew as the numbers grew longer, and the heap with it.
constexpr int kEvictAfterFrames = 30;
constexpr int kEvictEvery = 15;  // frames
// 8 MiB of pixels, or 256 labels of 256 x 32 at four bytes each. The total may pass this during a
// frame; the next BeginFrame trims it.
constexpr size_t kCacheBytes = size_t(8) << 20;

const char* kDejaVuDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"};
// Faces tried in turn for what the family lacks: the CJK face first, then one with Hangul
// syllables (the CJK face carries almost none).
struct FallbackFile {
  const char* regular;
  // Empty when there is no bold file; the regular face is then opened a second time with a
  // synthesized bold style.
  const char* bold;
};
const FallbackFile kFallbacks[] = {
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", ""},
    {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"},
};

// The error_code overload reports a bad path as false instead of throwing. A directory does not
// count as a font file.
bool exists(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// A face found in the game's data folder wins over the system's copy.
std::string findFont(const std::string& file, const char* const* dirs, size_t count) {
  if (!Resources::DataFolder().empty()) {
    std::string local = Resources::DataFolder() + "/fonts/" + file;
    if (exists(local)) return local;
  }
  for (size_t i = 0; i < count; ++i)
    if (exists(std::string(dirs[i]) + file)) return std::string(dirs[i]) + file;
  // An empty path means not found; open() turns it into a null face without a warning.
  return {};
}

// Lenient decoder: a broken byte becomes U+FFFD instead of ending the string.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n;
    char32_t cp;
    if (c < 0x80) {
      n = 0, cp = c;
    } else if ((c >> 5) == 6) {
      n = 1, cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
      n = 2, cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
      n = 3, cp = c & 0x07;
    } else {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // n is the number of continuation bytes still to come, so a sequence cut off by the end of the
    // string is rejected before any of them is read.
    bool ok = i + n < s.size();
    for (size_t k = 1; ok && k <= n; ++k) {
      ok = (byte(i + k) & 0xC0) == 0x80;
      // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC, the
      // euro sign.
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      // Only the lead byte is skipped, so what follows is decoded afresh: E2 41 gives U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    out += cp;
    i += n + 1;
  }
  return out;
}

// Small kana and the prolonged sound mark belong to the character before them: a line never
// starts with one. The library lets a line break before them (it reads them loosely, and its
// versions differ there), so the stricter rule is applied on top.
bool joinsThePrevious(char32_t c) {
  static constexpr std::u32string_view kSmall = U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶー";
  return kSmall.find(c) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
}

// Characters that take no room of their own on a line: spaces, joiners and combining marks.
bool counts(char32_t c) {
  return !(c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0 || (c >= 0x0300 && c <= 0x036F) ||
           (c >= 0x200B && c <= 0x200D) || c == 0x2060 || (c >= 0xFE00 && c <= 0xFE0F));
}

// Where a line may end: after[i] is true when a break may follow character i, by the Unicode
// line-breaking rules (the library's calls kept to those its older releases have too).
std::vector<bool> breakOpportunities(const std::u32string& text) {
  static const bool ready = (init_linebreak(), true);
  (void)ready;
  std::vector<char> brks(text.size());
  static_assert(sizeof(utf32_t) == sizeof(char32_t));
  if (!text.empty())
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, brks.data());
  std::vector<bool> after(text.size());
  for (size_t i = 0; i + 1 < text.size(); ++i)
    after[i] = brks[i] == LINEBREAK_ALLOWBREAK && !joinsThePrevious(text[i + 1]);
  return after;
}

struct Glyph {
  char32_t cp;
  Color color;
  bool bold;
};

bool namedColor(const std::string& name, Color& out) {
  static const std::map<std::string, Color> names{
      {"white", {1, 1, 1, 1}},           {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},        {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},   {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}}};
  auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

// Splits tagged text into coloured, possibly bold characters. A tag that does not parse stays
// as text, so a stray '<' in a translation still shows.
std::vector<Glyph> parse(const std::string& text, Color base, bool bold, bool rich) {
  std::vector<Glyph> out;
  std::vector<Color> colors{base};
  int boldDepth = 0;
  size_t i = 0;
  auto emit = [&](const std::string& chunk) {
    for (char32_t c : decodeUtf8(chunk)) out.push_back({c, colors.back(), bold || boldDepth > 0});
  };
  std::string pending;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        Color c;
        emit(pending);  // what came before the tag keeps the state it was written in
        pending.clear();
        if (tag.rfind("color=", 0) == 0) {
          std::string v = tag.substr(6);
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
          if (Color::FromHex(v.c_str(), c) || namedColor(v, c))
            colors.push_back(c);
          else
            handled = false;
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag == "b") {
          ++boldDepth;
        } else if (tag == "/b") {
          boldDepth = std::max(0, boldDepth - 1);
        } else if (tag == "i" || tag == "/i") {
          // Drawn upright: the faces have no italic, but the tag must not show.
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    pending += text[i++];
  }
  emit(pending);
  return out;
}

}  // namespace

struct TextRenderer::Impl {
  struct Family {
    std::string regular, bold;
  };
  std::map<std::string, Family> families;
  std::vector<Family> fallbacks;
  bool fallbacksChosen = false;
  std::string defaultFamily = "DejaVuSans";
  bool ttfOpen = false;
  bool warnedNoFont = false;
  bool haveFace = false;  // a face file was found when the faces were last chosen
  // Each face is opened once, by path and style, and set to the size a layout asks for: a face
  // per size, closed when unused, meant a file opened and its tables read again every few
  // seconds, and a heap that never stopped growing from the churn.
  struct OpenFont {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  std::map<std::string, OpenFont> fonts;
  int opens = 0;

  struct CacheEntry {
    TextBitmap bitmap;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, CacheEntry> cache;
  std::unordered_map<std::string, int> fits;  // shrunk sizes by text, style and box
  // Must equal the summed rgba sizes of the cache entries: Rasterize adds to it and evict
  // subtracts.
  size_t cacheBytes = 0;
  uint64_t frame = 0;
  uint64_t nextId = 1;
  int rasterized = 0;

  // The faces for one layout: the family's regular and bold, then the fallbacks', which are
  // opened only when a glyph needs them (most text never does, and the CJK face is large).
  struct Faces {
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    int size = 0;
    bool fallbacksOpen = false;
    std::vector<std::pair<TTF_Font*, TTF_Font*>> fallbacks;  // regular, bold
  };

  // A face that failed to open stays listed, so it is not tried (and warned about) again.
  TTF_Font* open(const std::string& path, int size, bool synthBold) {
    if (path.empty()) return nullptr;
    auto [it, fresh] = fonts.try_emplace(path + (synthBold ? "#b" : ""));
    OpenFont& f = it->second;
    if (fresh) {
      ++opens;
      f.font = TTF_OpenFont(path.c_str(), size);
      f.size = size;
      if (f.font && synthBold) TTF_SetFontStyle(f.font, TTF_STYLE_BOLD);
      if (!f.font) Log::Warning(std::string("text: cannot open font ") + path + ": " + TTF_GetError());
    }
    if (f.font && f.size != size && TTF_SetFontSize(f.font, size) == 0) f.size = size;
    return f.font;
  }

  void openFallbacks(Faces& f) {
    if (f.fallbacksOpen) return;
    // Set before anything is opened, so a layout goes through the list once even when no fallback
    // can be opened.
    f.fallbacksOpen = true;
    for (const Family& fb : fallbacks) {
      TTF_Font* r = open(fb.regular, f.size, false);
      if (!r) continue;
      TTF_Font* b = fb.bold.empty() ? open(fb.regular, f.size, true) : open(fb.bold, f.size, false);
      // A missing bold is replaced by the regular face, so neither half of a stored pair is null.
      f.fallbacks.push_back({r, b ? b : r});
    }
  }

  // Chooses the family by name, then the default family, then the first fallback that opens. If
  // regular is set on return, bold is set too; if regular is null, there is nothing to draw with
  // and layout() returns no lines.
  Faces faces(const TextStyle& s) {
    Faces f;
    f.size = std::clamp(s.size, 1, 512);
    auto it = families.find(s.font);
    if (it == families.end()) it = families.find(defaultFamily);
    if (it != families.end()) {
      f.regular = open(it->second.regular, f.size, false);
      f.bold = it->second.bold.empty() ? open(it->second.regular, f.size, true) : open(it->second.bold, f.size, false);
      if (!f.bold) f.bold = f.regular;
    }
    if (!f.regular) {
      openFallbacks(f);
      if (!f.fallbacks.empty()) {
        f.regular = f.fallbacks[0].first;
        f.bold = f.fallbacks[0].second;
      }
    }
    return f;
  }

  TTF_Font* pick(Faces& f, char32_t cp, bool bold) {
    TTF_Font* primary = bold ? f.bold : f.regular;
    // Most characters end here without touching the fallbacks. A newline is never drawn, so it
    // must not cause them to be opened.
    if (!primary || cp == '\n' || TTF_GlyphIsProvided32(primary, Uint32(cp))) return primary;
    openFallbacks(f);
    for (auto& [r, b] : f.fallbacks)
      if (TTF_GlyphIsProvided32(bold ? b : r, Uint32(cp))) return bold ? b : r;
    return primary;  // drawn as the family's missing-glyph box
  }

  struct Piece {
    std::string utf8;
    // Borrowed from the fonts map, so a Layout must not outlive the call that made it: BeginFrame
    // or Shutdown may close the face.
    TTF_Font* font;
    Color color;
    int x;  // from the line's start
    int width;
  };
  struct Line {
    std::vector<Piece> pieces;
    std::string text;  // what it shows, without colour
    int width = 0, ascent = 0, height = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    int width = 0, height = 0;
    bool cutWord = false;        // a word longer than a line had to be cut
    bool loneCharacter = false;  // a wrapped line holds one character, as no other break fitted
    int missingGlyphs = 0;       // characters no face has (drawn as boxes)
  };

  static int width(TTF_Font* font, const std::string& utf8) {
    int w = 0, h = 0;
    if (!utf8.empty()) TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
    return w;
  }

  // Width of glyphs [a, b), measured run by run of the same face.
  static int rangeWidth(const std::vector<Glyph>& g, const std::vector<TTF_Font*>& font, size_t a, size_t b) {
    int w = 0;
    size_t i = a;
    while (i < b) {
      size_t j = i;
      std::string s;
      while (j < b && font[j] == font[i]) engine::AppendUtf8(s, g[j++].cp);
      // A run is measured as one string because kerning can make it differ from the sum of its
      // single glyph widths.
      w += width(font[i], s);
      i = j;
    }
    return w;
  }

  static size_t visibleCount(const std::vector<Glyph>& g, size_t a, size_t b) {
    size_t n = 0;
    for (size_t i = a; i < b; ++i) n += counts(g[i].cp) ? 1 : 0;
    return n;
  }

  // Ink width of glyphs [a, b): trailing spaces hang past the line's end.
  static int inkWidth(const std::vector<Glyph>& g, const std::vector<TTF_Font*>& font, size_t a, size_t b) {
    while (b > a && g[b - 1].cp == ' ') --b;
    return rangeWidth(g, font, a, b);
  }

  // Lines as glyph ranges: hard breaks first, then each paragraph filled line by line at the
  // places the line-breaking rules allow.
  std::vector<std::pair<size_t, size_t>> wrap(const std::vector<Glyph>& glyphs, const std::vector<TTF_Font*>& font,
                                              float maxW, Layout& out) {
    std::vector<std::pair<size_t, size_t>> ranges;
    std::vector<bool> after;
    if (maxW > 0) {
      std::u32string cps;
      cps.reserve(glyphs.size());
      for (const Glyph& g : glyphs) cps += g.cp;
      after = breakOpportunities(cps);
    }
    size_t start = 0;
    for (size_t i = 0; i <= glyphs.size(); ++i) {
      if (i < glyphs.size() && glyphs[i].cp != '\n') continue;
      if (maxW <= 0)
        ranges.push_back({start, i});
      else
        fillParagraph(glyphs, font, after, start, i, maxW, out, ranges);
      start = i + 1;
    }
    return ranges;
  }

  // Greedy filling of the paragraph [start, end); a word longer than a line is cut where it
  // overflows. Then no wrapped line is left holding a lone character while the line before it
  // can spare a part that fits beside it.
  static void fillParagraph(const std::vector<Glyph>& glyphs, const std::vector<TTF_Font*>& font,
                            const std::vector<bool>& after, size_t start, size_t end, float maxW, Layout& out,
                            std::vector<std::pair<size_t, size_t>>& ranges) {
    const size_t first = ranges.size();
    size_t lineStart = start, pos = start;
    int lineW = 0;
    while (pos < end) {
      // One piece between two break opportunities, with its trailing spaces.
      size_t a = pos, b = pos + 1;
      while (b < end && !after[b - 1]) ++b;
      size_t inkEnd = b;
      while (inkEnd > a && glyphs[inkEnd - 1].cp == ' ') --inkEnd;
      int inkW = rangeWidth(glyphs, font, a, inkEnd);
      int fullW = inkW + rangeWidth(glyphs, font, inkEnd, b);
      if (lineStart<a&& float(lineW + inkW)> maxW) {
        ranges.push_back({lineStart, a});
        lineStart = a;
        lineW = 0;
      }
      if (float(inkW) > maxW && inkEnd > a + 1) {
        out.cutWord = true;
        size_t k = a;
        int w = lineW;
        while (k < inkEnd) {
          int cw = rangeWidth(glyphs, font, k, k + 1);
          if (k > lineStart && float(w + cw) > maxW) {
            ranges.push_back({lineStart, k});
            lineStart = k;
            w = 0;
          }
          w += cw;
          ++k;
        }
        lineW = w + rangeWidth(glyphs, font, inkEnd, b);
      } else {
        lineW += fullW;
      }
      pos = b;
    }
    ranges.push_back({lineStart, end});

    for (size_t i = first + 1; i < ranges.size(); ++i) {
      auto& prev = ranges[i - 1];
      auto& line = ranges[i];
      if (visibleCount(glyphs, line.first, line.second) != 1) continue;
      // The latest break in the line before from which the rest fits here, leaving two there.
      for (size_t p = prev.second - 1; p > prev.first; --p) {
        if (!after[p - 1]) continue;
        if (float(inkWidth(glyphs, font, p, line.second)) > maxW) break;
        if (visibleCount(glyphs, prev.first, p) < 2) break;
        prev.second = line.first = p;
        break;
      }
    }
    if (ranges.size() - first > 1)
      for (size_t i = first; i < ranges.size(); ++i)
        if (visibleCount(glyphs, ranges[i].first, ranges[i].second) == 1) out.loneCharacter = true;
  }

  Layout layout(const std::string& text, const TextStyle& style) {
    Layout out;
    Faces f = faces(style);
    if (!f.regular) return out;
    std::vector<Glyph> glyphs = parse(text, style.color, style.bold, style.richText);
    std::vector<TTF_Font*> font(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
      font[i] = pick(f, glyphs[i].cp, glyphs[i].bold);
      const char32_t c = glyphs[i].cp;
      if (c != ' ' && c != '\n' && c != '\t' && (!font[i] || !TTF_GlyphIsProvided32(font[i], Uint32(c))))
        ++out.missingGlyphs;
    }

    std::vector<std::pair<size_t, size_t>> ranges = wrap(glyphs, font, style.wrapWidth, out);
    TTF_Font* primary = style.bold ? f.bold : f.regular;
    for (auto [a, b] : ranges) {
      while (b > a && glyphs[b - 1].cp == ' ') --b;  // trailing spaces do not count for alignment
      Line line;
      int descent = -TTF_FontDescent(primary);
      line.ascent = TTF_FontAscent(primary);
      size_t i = a;
      while (i < b) {
        size_t j = i;
        Piece p{{}, font[i], glyphs[i].color, line.width, 0};
        while (j < b && font[j] == font[i] && glyphs[j].color == glyphs[i].color)
          engine::AppendUtf8(p.utf8, glyphs[j++].cp);
        line.text += p.utf8;
        p.width = width(p.font, p.utf8);
        line.width += p.width;
        line.ascent = std::max(line.ascent, TTF_FontAscent(p.font));
        descent = std::max(descent, -TTF_FontDescent(p.font));
        line.pieces.push_back(std::move(p));
        i = j;
      }
      line.height = std::max(TTF_FontLineSkip(primary), line.ascent + descent);
      out.width = std::max(out.width, line.width);
      out.height += line.height;
      out.lines.push_back(std::move(line));
    }
    return out;
  }

  // Covers what changes the pixels. Alpha is left out because Rasterize draws with an opaque base
  // colour, so a label that fades keeps one cache entry. Colours are compared at 8 bits per
  // channel, and alignment only by its remainder modulo 3.
  static std::string key(const std::string& text, const TextStyle& s) {
    char head[160];
    auto b = [](float v) { return int(std::lround(Clamp01(v) * 255)); };
    std::snprintf(head, sizeof head, "%s|%d|%d|%02x%02x%02x|%d|%d|%d|", s.font.c_str(), s.size, s.bold ? 1 : 0,
                  b(s.color.r), b(s.color.g), b(s.color.b), int(std::lround(s.wrapWidth)), int(s.alignment) % 3,
                  s.richText ? 1 : 0);
    return head + text;
  }

  void render(const Layout& lay, const TextStyle& style, TextBitmap& out) {
    out.width = std::max(1, lay.width);
    out.height = std::max(1, lay.height);
    out.lines = int(lay.lines.size());
    out.lineTexts.clear();
    for (const Line& line : lay.lines) out.lineTexts.push_back(line.text);
    out.cutWord = lay.cutWord;
    out.loneCharacter = lay.loneCharacter;
    out.missingGlyphs = lay.missingGlyphs;
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    float align = float(int(style.alignment) % 3) * 0.5f;
    int top = 0;
    for (const Line& line : lay.lines) {
      int x0 = int(std::lround(float(out.width - line.width) * align));
      for (const Piece& p : line.pieces) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (conv) {
          int oy = top + line.ascent - TTF_FontAscent(p.font);
          blit(conv, x0 + p.x, oy, p.color, out);
          if (conv != s) SDL_FreeSurface(conv);
        }
        SDL_FreeSurface(s);
      }
      top += line.height;
    }
    int x0 = out.width, y0 = out.height, x1 = -1, y1 = -1;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        if (out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + 3])
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    out.ink = x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
  }

  // Composites white coverage tinted by the piece colour, premultiplied "over".
  static void blit(SDL_Surface* s, int ox, int oy, Color c, TextBitmap& out) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    float cr = Clamp01(c.r), cg = Clamp01(c.g), cb = Clamp01(c.b), ca = Clamp01(c.a);
    for (int y = 0; y < s->h; ++y) {
      int dy = oy + y;
      if (dy < 0 || dy >= out.height) continue;
      const Uint32* row =
          reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
      for (int x = 0; x < s->w; ++x) {
        int dx = ox + x;
        if (dx < 0 || dx >= out.width) continue;
        float a = float(row[x] >> 24) / 255.0f * ca;
        if (a <= 0) continue;
        uint8_t* d = &out.rgba[(size_t(dy) * size_t(out.width) + size_t(dx)) * 4];
        auto over = [&](uint8_t dst, float src) {
          return uint8_t(std::lround(Clamp01(src * a + dst / 255.0f * (1 - a)) * 255));
        };
        d[0] = over(d[0], cr);
        d[1] = over(d[1], cg);
        d[2] = over(d[2], cb);
        d[3] = over(d[3], 1.0f);
      }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  }

  // Drops entries unused for too long, or all of them, then removes the least recently used until
  // the total is within budget. Pointers handed out by Rasterize die with their entries.
  void evict(bool all) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (all || frame - it->second.lastUsed > kEvictAfterFrames) {
        cacheBytes -= it->second.bitmap.rgba.size();
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
    while (cacheBytes > kCacheBytes && !cache.empty()) {
      auto oldest = cache.begin();
      for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
      cacheBytes -= oldest->second.bitmap.rgba.size();
      cache.erase(oldest);
    }
  }

  void findFaces() {
    auto it = families.find(defaultFamily);
    haveFace = it != families.end() && exists(it->second.regular);
    for (const Family& fb : fallbacks) haveFace = haveFace || exists(fb.regular);
  }

  // Also forgets the paths that failed, so they are tried again if the renderer is started anew.
  void closeFonts() {
    for (auto& [k, f] : fonts)
      if (f.font) TTF_CloseFont(f.font);
    fonts.clear();
  }
};

TextRenderer& TextRenderer::Shared() {
  static TextRenderer shared;
  return shared;
}

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}

TextRenderer::~TextRenderer() { Shutdown(); }

bool TextRenderer::Init() {
  if (impl_->ttfOpen) return ready();
  if (TTF_Init() != 0) {
    Log::Error(std::string("text: font library failed: ") + TTF_GetError());
    return false;
  }
  impl_->ttfOpen = true;
  if (!impl_->families.count(impl_->defaultFamily)) {
    size_t n = sizeof kDejaVuDirs / sizeof kDejaVuDirs[0];
    impl_->families[impl_->defaultFamily] = {findFont("DejaVuSans.ttf", kDejaVuDirs, n),
                                             findFont("DejaVuSans-Bold.ttf", kDejaVuDirs, n)};
  }
  if (!impl_->fallbacksChosen) {
    impl_->fallbacksChosen = true;
    for (const FallbackFile& fb : kFallbacks) {
      std::string file = std::filesystem::path(fb.regular).filename().string();
      std::string local = Resources::DataFolder().empty() ? "" : Resources::DataFolder() + "/fonts/" + file;
      std::string path = exists(local) ? local : exists(fb.regular) ? fb.regular : "";
      if (!path.empty()) impl_->fallbacks.push_back({path, path == fb.regular && exists(fb.bold) ? fb.bold : ""});
    }
  }
  impl_->findFaces();
  if (!ready()) Log::Warning("text: no font found; labels will not be drawn");
  return ready();
}

// Faces have to be closed before TTF_Quit. Families and fallbacks are kept, so a later Init can
// carry on with them.
void TextRenderer::Shutdown() {
  if (!impl_ || !impl_->ttfOpen) return;
  impl_->closeFonts();
  impl_->evict(true);
  TTF_Quit();
  impl_->ttfOpen = false;
}

// Every label asks, so the disk is asked only when the faces are chosen.
bool TextRenderer::ready() const { return impl_->ttfOpen && impl_->haveFace; }

void TextRenderer::RegisterFont(const std::string& family, const std::string& regularPath,
                                const std::string& boldPath) {
  impl_->families[family] = {regularPath, boldPath};
  impl_->findFaces();
  impl_->evict(true);
}

void TextRenderer::SetFallbackFonts(const std::vector<std::pair<std::string, std::string>>& faces) {
  impl_->fallbacks.clear();
  for (auto& [regular, bold] : faces) impl_->fallbacks.push_back({regular, bold});
  impl_->fallbacksChosen = true;
  impl_->findFaces();
  impl_->evict(true);
}

int TextRenderer::FitSize(const std::string& text, const TextStyle& style, float boxWidth, float boxHeight,
                          int minSize) {
  if (text.empty() || style.size <= minSize || !Init()) return style.size;
  char head[96];
  std::snprintf(head, sizeof head, "%s|%d|%d|%d|%d|%d|%d|", style.font.c_str(), style.size, style.bold ? 1 : 0,
                int(std::lround(style.wrapWidth)), int(std::lround(boxWidth)), int(std::lround(boxHeight)), minSize);
  std::string k = head + text;
  if (auto it = impl_->fits.find(k); it != impl_->fits.end()) return it->second;
  TextStyle s = style;
  int size = style.size;
  for (;;) {
    s.size = size;
    if (s.wrapWidth > 0) s.wrapWidth = boxWidth;
    Impl::Layout l = impl_->layout(text, s);
    const bool fits =
        !l.cutWord && !l.loneCharacter && float(l.width) <= boxWidth + 0.5f && float(l.height) <= boxHeight + 0.5f;
    if (fits || size <= minSize) break;
    size = std::max(minSize, size - std::max(1, size / 16));
  }
  if (impl_->fits.size() > 4096) impl_->fits.clear();
  impl_->fits.emplace(std::move(k), size);
  return size;
}

Vec2 TextRenderer::Measure(const std::string& text, const TextStyle& style) {
  if (!Init()) return {};
  Impl::Layout l = impl_->layout(text, style);
  return {float(l.width), float(l.height)};
}

std::vector<std::string> TextRenderer::Lines(const std::string& text, const TextStyle& style) {
  std::vector<std::string> out;
  if (!Init()) return out;
  for (Impl::Line& l : impl_->layout(text, style).lines) out.push_back(std::move(l.text));
  return out;
}

// The bitmap belongs to the cache. It can go at the next BeginFrame, or at once through
// ClearCache, Shutdown or a change of fonts, so ask again each frame instead of keeping the
// pointer.
const TextBitmap* TextRenderer::Rasterize(const std::string& text, const TextStyle& style) {
  if (text.empty() || !Init()) return nullptr;
  std::string k = Impl::key(text, style);
  auto it = impl_->cache.find(k);
  if (it != impl_->cache.end()) {
    it->second.lastUsed = impl_->frame;
    return &it->second.bitmap;
  }
  Impl::Layout lay = impl_->layout(text, style);
  // Text made only of spaces or tags has no width and gives null, as empty text does.
  if (lay.lines.empty() || lay.width <= 0) return nullptr;
  Impl::CacheEntry e;
  TextStyle opaque = style;
  opaque.color.a = 1.0f;
  impl_->render(lay, opaque, e.bitmap);
  e.bitmap.id = impl_->nextId++;
  e.lastUsed = impl_->frame;
  ++impl_->rasterized;
  // The size has to be added before the move below empties the entry.
  impl_->cacheBytes += e.bitmap.rgba.size();
  auto [pos, ok] = impl_->cache.emplace(std::move(k), std::move(e));
  return &pos->second.bitmap;
}

int TextRenderer::MissingGlyphs(const std::string& text, const TextStyle& style) {
  // Without a font every visible character counts as missing, spaces included.
  if (!Init()) return int(decodeUtf8(VisibleText(text)).size());
  Impl::Faces f = impl_->faces(style);
  int missing = 0;
  for (const Glyph& g : parse(text, style.color, style.bold, style.richText)) {
    if (g.cp == ' ' || g.cp == '\n' || g.cp == '\t') continue;
    TTF_Font* font = impl_->pick(f, g.cp, g.bold);
    // pick() returns the primary face when no face has the character, so the result must be tested
    // again.
    if (!font || !TTF_GlyphIsProvided32(font, Uint32(g.cp))) ++missing;
  }
  return missing;
}

// Tags are removed whatever the style says, and no font is needed. Broken bytes come back as
// U+FFFD, because the text goes through the decoder.
std::string TextRenderer::VisibleText(const std::string& text) {
  std::string out;
  for (const Glyph& g : parse(text, Color::white(), false, true)) engine::AppendUtf8(out, g.cp);
  return out;
}

void TextRenderer::BeginFrame() {
  ++impl_->frame;
  if (impl_->frame % kEvictEvery == 0 || impl_->cacheBytes > kCacheBytes) impl_->evict(false);
}

int TextRenderer::rasterizations() const { return impl_->rasterized; }
int TextRenderer::faceOpens() const { return impl_->opens; }
size_t TextRenderer::cachedCount() const { return impl_->cache.size(); }
void TextRenderer::ClearCache() {
  impl_->evict(true);
  impl_->fits.clear();
}

}  // namespace engine::render
