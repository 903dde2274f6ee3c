// Text for the widgets: rich-text colour tags, a font per glyph run (a CJK fallback face for
// what the Latin face lacks), lines broken by the Unicode rules, line alignment, and a cache of
// finished bitmaps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"

namespace engine::render {

struct TextStyle {
  std::string font = "DejaVuSans";
  int size = 40;  // pixels
  bool bold = false;
  Color color = Color::white();  // untagged text; its alpha is left to the caller (fades re-use the bitmap)
  float wrapWidth = 0;           // pixels; 0 keeps every line whole
  TextAnchor alignment = TextAnchor::MiddleCenter;  // its column aligns the lines in the block
  bool richText = true;
};

struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // premultiplied alpha, top row first
  uint64_t id = 0;            // unique per rasterisation, for texture caches
  int lines = 0;
  // How the layout went, for checks of the screens: what each line shows, where ink fell (in
  // the bitmap's pixels), and its flaws.
  std::vector<std::string> lineTexts;
  Rect ink{};
  bool cutWord = false;
  bool loneCharacter = false;
  int missingGlyphs = 0;
};

class TextRenderer {
 public:
  // The one the renderer uses; game layout may measure with it too.
  static TextRenderer& Shared();

  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Opens the font library and finds the faces; false when no face can be opened.
  bool Init();
  void Shutdown();
  bool ready() const;

  // A family for Text::font, with its bold face (empty: the regular one made bold).
  void RegisterFont(const std::string& family, const std::string& regularPath, const std::string& boldPath = "");
  // Faces (regular, bold; bold may be empty) tried in order for glyphs the family lacks
  // (CJK, Hangul …). By default: DroidSansFallbackFull, then NanumGothic, where installed.
  void SetFallbackFonts(const std::vector<std::pair<std::string, std::string>>& faces);

  // Lines break where the Unicode line-breaking rules allow (a closing mark or a small kana
  // never starts one), and a wrapped line is not left holding one lone character while the line
  // before it can spare some of its text.

  // The largest size from style.size down to minSize at which the text fits the box: no word
  // cut in two, no line wider than the box, the block no taller than it, no lone character on a
  // line. Cached.
  int FitSize(const std::string& text, const TextStyle& style, float boxWidth, float boxHeight, int minSize);
  // The laid-out size in pixels, without drawing.
  Vec2 Measure(const std::string& text, const TextStyle& style);
  // What each laid-out line shows (colour tags removed), without drawing.
  std::vector<std::string> Lines(const std::string& text, const TextStyle& style);
  // The drawn text, cached by content, size, face, colour, wrap width and alignment; null when
  // there is nothing to draw or no font. Valid until the next call that evicts (BeginFrame).
  const TextBitmap* Rasterize(const std::string& text, const TextStyle& style);
  // Code points that no face can draw (they would show as boxes).
  int MissingGlyphs(const std::string& text, const TextStyle& style);

  // The characters that are drawn: colour and bold tags removed when rich text is on.
  static std::string VisibleText(const std::string& text);

  // Ages the cache; entries unused for a while, or beyond the memory budget, are dropped.
  void BeginFrame();
  int rasterizations() const;  // bitmaps made so far
  int faceOpens() const;       // font files opened so far (each face once, whatever its sizes)
  size_t cachedCount() const;
  void ClearCache();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
