// The widget pass of a frame: the background gradient, then every canvas in sorting order,
// its images and labels in hierarchy order, all from one atlas so they batch into few draws.
#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextRenderer.h"

namespace engine::render {
namespace {

// A clip with on false lets everything through. An active one may come out inverted (x1 below x0)
// when nested scroll views do not overlap; setClip turns that into a scissor box of zero size.
struct Clip {
  bool on = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, top-left origin
};

// Appends two triangles, a-b-cc and a-cc-d. uv holds an origin and a size, not two corners. lx and
// ly are measured from the centre of the quad: a 100x40 rectangle gets corners at -50 or 50 across
// and -20 or 20 down, with the half size 50, 20 repeated in every vertex.
void pushQuad(std::vector<UiVertex>& out, Rect r, const float uv[4], Color c, float radius, float fill, float method,
              bool textured) {
  float hx = r.width * 0.5f, hy = r.height * 0.5f;
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  float u0 = uv[0], v0 = uv[1], u1 = uv[0] + uv[2], v1 = uv[1] + uv[3];
  UiVertex a{x0, y0, u0, v0, -hx, -hy, hx, hy, c.r, c.g, c.b, c.a, radius, fill, method, textured ? 1.0f : 0.0f};
  UiVertex b = a, cc = a, d = a;
  b.x = x1, b.u = u1, b.lx = hx;
  cc.x = x1, cc.y = y1, cc.u = u1, cc.v = v1, cc.lx = hx, cc.ly = hy;
  d.y = y1, d.v = v1, d.ly = hy;
  out.insert(out.end(), {a, b, cc, a, cc, d});
}

// Labels and sprites number their bitmaps independently; the atlas keeps them apart by this bit.
constexpr uint64_t kTextKey = 1ull << 63;
// Best fit shrinks letters no further than this (screen pixels): smaller ones do not read on a
// phone, so a text that needs less is a layout to fix rather than one to squeeze.
constexpr int kSmallestFitText = 12;

// A canvas under another widget is left to the walk that comes down from above it, so that it is
// not drawn twice; its own sortingOrder then plays no part.
bool isRootCanvas(const GameObject* g) { return !g->parent() || !g->parent()->GetComponent<RectTransform>(); }

}  // namespace

// Finds or makes room for a picture and returns its place in uv. The pixels are read only when the
// id is not in the atlas yet, so an id must stand for one unchanging picture. A later call may
// clear or grow the atlas, so callers queue their quad before asking for the next picture.
bool Renderer::Impl::atlasRect(uint64_t id, int w, int h, const uint8_t* rgba, bool premultiply, float uv[4]) {
  if (atlas.Find(id, uv)) return true;
  std::vector<uint8_t> tmp;
  // Blending expects premultiplied colour. Adding 127 before the division rounds to nearest: a
  // channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha itself stays as it is, and
  // the work is done on a copy because the source belongs to the caller.
  if (premultiply) {
    tmp.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < tmp.size(); i += 4)
      for (int k = 0; k < 3; ++k) tmp[i + k] = uint8_t((tmp[i + k] * tmp[i + 3] + 127) / 255);
    rgba = tmp.data();
  }
  Atlas::Result r = atlas.Insert(id, w, h, rgba, uv);
  // Whatever is queued still points at the old contents: draw it before they are overwritten.
  // Full of earlier frames' pictures, it is emptied; full within one frame, it grows.
  if (r == Atlas::Result::Full && atlasClearedAt != frame) {
    // Taken at most once a frame: from here on atlasClearedAt equals frame, so a second Full goes
    // to the growing loop below. Without that limit, a frame with more pictures than fit would
    // keep throwing out and uploading the same ones.
    flushUi();
    atlas.Clear();
    atlasClearedAt = frame;
    r = atlas.Insert(id, w, h, rgba, uv);
  }
  while (r != Atlas::Result::Placed && (flushUi(), atlas.Grow())) r = atlas.Insert(id, w, h, rgba, uv);
  // Reached when the atlas can grow no further. The loop condition flushed the queue before its
  // last attempt to grow, so no waiting quad refers to what is cleared here.
  if (r == Atlas::Result::Full) {
    atlas.Clear();
    r = atlas.Insert(id, w, h, rgba, uv);
  }
  // The loop also grows the atlas for a TooBig picture, so this is reported only when growing did
  // not help. The caller gets false and must not use uv.
  if (r == Atlas::Result::TooBig) {
    Log::Warning("render: a " + std::to_string(w) + "x" + std::to_string(h) + " picture exceeds the atlas");
    return false;
  }
  return r == Atlas::Result::Placed;
}

void Renderer::Impl::queueQuad(Rect r, const float uv[4], Color c, float radius, float fill, float method,
                               bool textured) {
  const bool straight = radius <= 0 && method == 0;
  const int kind = method == 3 ? kUiRadial
                   : straight  ? (textured ? kUiPlain : kUiSolid)
                   : textured  ? kUiShapeTextured
                               : kUiShape;
  if (kind != uiKind) flushUi();
  uiKind = kind;
  pushQuad(ui, r, uv, c, radius, fill, method, textured);
}

void Renderer::Impl::flushUi() {
  if (ui.empty()) return;
  const UiProgram& u = uiPrograms[uiKind];
  gl::UseProgram(u.prog);
  gl::Uniform2f(u.screen, uiScreenW, uiScreenH);
  gl::Uniform1i(u.atlas, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, atlas.texture());
  gl::BindVertexArray(uiVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.size() * sizeof(UiVertex)), ui.data(), GL_STREAM_DRAW);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  draw(GL_TRIANGLES, int(ui.size()));
  gl::BindVertexArray(0);
  ui.clear();
}

void Renderer::Impl::drawBackground(int vx, int vy, int vw, int vh) {
  const RenderSettings& lights = RenderSettings::Current();
  Color top = lights.backgroundTop, bottom = lights.backgroundBottom;
  const float none[4] = {0, 0, 0, 0};
  std::vector<UiVertex> quad;
  pushQuad(quad, {0, 0, float(vw), float(vh)}, none, top, 0, 1, 0, false);
  // The lower edge takes the bottom colour; the shader interpolates between them.
  for (UiVertex& v : quad)
    if (v.ly > 0) v.r = bottom.r, v.g = bottom.g, v.b = bottom.b, v.a = bottom.a;
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);  // it covers the whole view: blending would only cost fill rate
  gl::UseProgram(backgroundProg);
  gl::Uniform2f(backgroundScreenU, float(vw), float(vh));
  gl::BindVertexArray(uiVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(quad.size() * sizeof(UiVertex)), quad.data(), GL_STREAM_DRAW);
  draw(GL_TRIANGLES, int(quad.size()));
  gl::BindVertexArray(0);
}

const TextBitmap* Renderer::Impl::rimOf(const TextBitmap& src, int d, float alpha) {
  const uint64_t key = (src.id << 8) ^ uint64_t(d) ^ (uint64_t(alpha * 255.0f) << 56);
  auto it = rims.find(key);
  if (it == rims.end()) {
    // The letters laid over themselves eight times round, each at `alpha`, as eight blended
    // copies would draw: one picture to fill instead of eight.
    Rim made;
    TextBitmap& out = made.bitmap;
    out.width = src.width + 2 * d;
    out.height = src.height + 2 * d;
    out.lines = src.lines;
    out.id = ++rimSerial | (1ull << 62);
    std::vector<float>& acc = rimScratch;
    acc.assign(size_t(out.width) * size_t(out.height) * 4, 0.0f);
    const int e = int(std::lround(float(d) * 0.7071f));
    const int offsets[8][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
    for (const auto& o : offsets)
      for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
          const uint8_t* p = &src.rgba[(size_t(y) * size_t(src.width) + size_t(x)) * 4];
          if (!p[3]) continue;
          float* q = &acc[(size_t(y + d + o[1]) * size_t(out.width) + size_t(x + d + o[0])) * 4];
          const float a = alpha * float(p[3]) / 255.0f;
          for (int k = 0; k < 3; ++k) q[k] = alpha * float(p[k]) / 255.0f + q[k] * (1 - a);
          q[3] = a + q[3] * (1 - a);
        }
    out.rgba.resize(acc.size());
    for (size_t i = 0; i < acc.size(); ++i) out.rgba[i] = uint8_t(std::lround(Clamp01(acc[i]) * 255.0f));
    it = rims.emplace(key, std::move(made)).first;
  }
  it->second.lastUsed = frame;
  return &it->second.bitmap;
}

namespace {
// The shown root canvases in drawing order.
std::vector<Canvas*> drawnCanvases() {
  std::vector<Canvas*> canvases = Canvas::Shown();
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                [](Canvas* c) { return !c->enabled() || !isRootCanvas(c->gameObject()); }),
                 canvases.end());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

// FNV-1a over the bytes of what a widget shows.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  Hash& bytes(const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
    return *this;
  }
  template <class T>
  Hash& add(const T& v) {
    return bytes(&v, sizeof v);
  }
  Hash& add(const std::string& v) { return add(v.size()).bytes(v.data(), v.size()); }
};
}  // namespace

Renderer::Impl::Survey Renderer::Impl::survey() {
  const Screen& screen = Screen::Current();
  const float w = float(std::max(1, screen.width)), h = float(std::max(1, screen.height));
  Survey out;
  int seq = 0;
  std::vector<uint64_t> looks;  // by number: what each shows, 0 when it draws nothing of its own
  // Counts objects exactly as drawCanvases' walk does, so a number names the same one there.
  std::function<void(GameObject*, float, float, bool)> walk = [&](GameObject* g, float fade, float shade,
                                                                  bool clipped) {
    if (!g->activeInHierarchy()) return;
    if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled()) fade *= Clamp01(group->alpha);
    if (fade <= 0.0f) return;
    const int mine = seq++;
    if (auto* b = g->GetComponent<Button>(); b && b->pressed()) shade *= Button::kPressedShade;
    auto* img = g->GetComponent<Image>();
    auto* text = g->GetComponent<Text>();
    auto* scroll = g->GetComponent<ScrollRect>();
    uint64_t look = 0;
    if (img || text || scroll) {
      const Rect r = ScreenRectOf(g);
      Hash k;
      k.add(mine).add(r.x).add(r.y).add(r.width).add(r.height).add(fade).add(shade).add(clipped);
      if (img && img->enabled()) {
        // A picture painted again under the same name is another bitmap.
        const SpriteBitmap* bmp = img->sprite.empty() ? nullptr : SpriteLibrary::Get(img->sprite);
        k.add(img->sprite).add(bmp ? bmp->id : 0).add(img->color).add(img->fillAmount).add(img->fillMethod);
        k.add(img->filled);
        k.add(img->cornerRadius);
        const bool full = r.x <= 0 && r.y <= 0 && r.x + r.width >= w && r.y + r.height >= h;
        if (full && !clipped && img->sprite.empty() && !img->filled && img->cornerRadius <= 0 &&
            img->color.a * fade >= 1.0f)
          out.cover = mine;
      }
      if (text && text->enabled()) {
        k.add(text->text).add(text->font).add(text->color).add(text->fontSize).add(text->bold).add(text->wrap);
        k.add(text->alignment).add(text->richText).add(text->bestFit).add(text->outline).add(g->localScale());
      }
      look = k.h;
    }
    looks.push_back(look);
    clipped = clipped || scroll;
    for (GameObject* ch : g->children()) walk(ch, fade, shade, clipped);
  };
  for (Canvas* c : drawnCanvases()) walk(c->gameObject(), 1.0f, 1.0f, false);
  // A picture cannot be copied into a multisampled target; over the scene nothing is kept, as
  // its particles go on moving under a box.
  if (out.cover < 0 || samples > 1) {
    keptKey = 0;
  } else {
    // What the widgets from the cover through each one show, as one number.
    std::vector<uint64_t> upTo(looks.size());
    Hash k;
    k.add(screen.width).add(screen.height).add(width).add(height).add(out.cover);
    for (size_t i = size_t(out.cover); i < looks.size(); ++i) upTo[i] = k.add(looks[i]).h | 1;  // never 0
    if (keptKey && keptThrough >= out.cover && size_t(keptThrough) < looks.size() &&
        upTo[size_t(keptThrough)] == keptKey)
      out.replayThrough = keptThrough;
    // The run from the cover that looks as it did in the last frame is taken as at rest.
    int still = out.cover - 1;
    for (size_t i = size_t(out.cover); i < looks.size() && i < lastLooks.size() && looks[i] == lastLooks[i]; ++i)
      still = int(i);
    if (still >= out.cover && still > out.replayThrough) out.keepThrough = still, out.keepKey = upTo[size_t(still)];
  }
  lastLooks = std::move(looks);
  return out;
}

void Renderer::Impl::keepPicture(GLuint target, int through, uint64_t key, bool scissor) {
  flushUi();
  if (!keptFbo) {
    gl::GenFramebuffers(1, &keptFbo);
    gl::GenRenderbuffers(1, &keptRb);
    gl::BindRenderbuffer(GL_RENDERBUFFER, keptRb);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, keptFbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptRb);
  }
  // A copy obeys the scissor: the whole picture, whatever clip the widgets drew under.
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, target);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo);
  gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target);
  if (scissor) gl::Enable(GL_SCISSOR_TEST);
  keptThrough = through;
  keptKey = key;
}

void Renderer::Impl::replayPicture(GLuint target) {
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target);
}

void Renderer::Impl::drawCanvases(const Survey& look, GLuint target) {
  std::vector<Canvas*> canvases = drawnCanvases();
  if (canvases.empty() && Gui::labels().empty()) return;
  if (look.replayThrough >= 0) replayPicture(target);

  // Widget rectangles are in screen pixels; the target may be another size (a capture).
  const Screen& screen = Screen::Current();
  uiScreenW = float(std::max(1, screen.width));
  uiScreenH = float(std::max(1, screen.height));
  float toTargetX = float(width) / uiScreenW, toTargetY = float(height) / uiScreenH;
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_SCISSOR_TEST);
  Clip current;

  auto setClip = [&](const Clip& c) {
    if (c.on == current.on && c.x0 == current.x0 && c.y0 == current.y0 && c.x1 == current.x1 && c.y1 == current.y1)
      return;
    flushUi();
    current = c;
    if (!c.on) {
      gl::Disable(GL_SCISSOR_TEST);
      return;
    }
    gl::Enable(GL_SCISSOR_TEST);
    int x0 = int(std::floor(c.x0 * toTargetX)), x1 = int(std::ceil(c.x1 * toTargetX));
    int y0 = int(std::floor(c.y0 * toTargetY)), y1 = int(std::ceil(c.y1 * toTargetY));
    gl::Scissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
  };

  TextRenderer& text = TextRenderer::Shared();
  int seq = 0;
  // `fade` multiplies the alpha of a subtree (canvas groups); `shade` darkens a pressed button's.
  std::function<void(GameObject*, float, const Clip&, float, float)> walk =
      [&](GameObject* g, float scale, const Clip& clip, float fade, float shade) {
        if (!g->activeInHierarchy()) return;
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled()) fade *= Clamp01(group->alpha);
        if (fade <= 0.0f) return;
        // What an opaque widget over the whole screen hides is not drawn, nor what the kept
        // picture shows (children are walked all the same: one may be the cover, or lie above).
        const int mine = seq++;
        const bool hidden = mine < look.cover || mine <= look.replayThrough;
        if (auto* b = g->GetComponent<Button>(); b && b->pressed()) shade *= Button::kPressedShade;
        Rect r{};
        bool haveRect = false;
        auto rect = [&]() -> const Rect& {
          if (!haveRect) r = ScreenRectOf(g), haveRect = true;
          return r;
        };
        if (auto* img = g->GetComponent<Image>(); img && !hidden && img->enabled() && img->color.a * fade > 0) {
          const Rect& rr = rect();
          float fill = img->filled ? Clamp01(img->fillAmount) : 1.0f;
          if (rr.width > 0 && rr.height > 0 && fill > 0) {
            setClip(clip);
            float uv[4] = {0, 0, 0, 0};
            bool textured = false;
            if (!img->sprite.empty()) {
              if (const SpriteBitmap* bmp = SpriteLibrary::Get(img->sprite)) {
                textured = atlasRect(bmp->id, bmp->width, bmp->height, bmp->rgba.data(), true, uv);
              } else if (warnedSprites.insert(img->sprite).second) {
                Log::Warning("render: no sprite named '" + img->sprite + "'; drawn as a plain rectangle");
              }
            }
            float radius = std::min(img->cornerRadius * scale, std::min(rr.width, rr.height) * 0.5f);
            float method = !img->filled                                       ? 0.0f
                           : img->fillMethod == Image::FillMethod::Horizontal ? 1.0f
                           : img->fillMethod == Image::FillMethod::Vertical   ? 2.0f
                                                                              : 3.0f;
            Color c = img->color;
            c = {c.r * shade, c.g * shade, c.b * shade, c.a * fade};
            queueQuad(rr, uv, c, std::max(0.0f, radius), fill, method, textured);
            ++stats.widgets;
            if (recordWidgets) {
              DrawnWidget& d = drawnWidgets.emplace_back();
              d.object = g;
              d.box = d.drawn = rr;
              d.clipped = clip.on;
              d.clip = {clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
              d.alpha = c.a;
            }
          }
        }
        if (auto* t = g->GetComponent<Text>(); t && !hidden && t->enabled() && !t->text.empty() && t->color.a > 0) {
          const Rect& rr = rect();
          float sx = g->localScale().x != 0 ? std::fabs(g->localScale().x) : 1.0f;
          float sy = g->localScale().y != 0 ? std::fabs(g->localScale().y) : 1.0f;
          TextStyle style;
          style.font = t->font;
          style.size = std::max(1, int(std::lround(float(t->fontSize) * scale)));
          style.bold = t->bold;
          style.color = t->color;
          style.wrapWidth = t->wrap ? std::max(1.0f, rr.width / sx) : 0.0f;
          style.alignment = t->alignment;
          style.richText = t->richText;
          if (t->bestFit && rr.width > 0 && rr.height > 0)
            style.size = text.FitSize(t->text, style, rr.width / sx, rr.height / sy,
                                      std::min(style.size, std::max(kSmallestFitText, style.size / 2)));
          // Each bitmap placed in the label's box by its alignment, grown by `grow` pixels a side;
          // where the text itself lies (without the growth).
          auto place = [&](const TextBitmap* bmp, float alpha, int grow = 0) {
            float w = float(bmp->width - 2 * grow) * sx, h = float(bmp->height - 2 * grow) * sy;
            float dx = -float(grow) * sx, dy = -float(grow) * sy;
            int col = int(t->alignment) % 3, row = int(t->alignment) / 3;
            float x = rr.x + (rr.width - w) * 0.5f * float(col);
            float y = rr.y + (rr.height - h) * 0.5f * float(row);
            if (sx == 1.0f && sy == 1.0f) x = std::round(x), y = std::round(y);  // crisp at rest
            float uv[4];
            if (atlasRect(bmp->id | kTextKey, bmp->width, bmp->height, bmp->rgba.data(), false, uv)) {
              setClip(clip);
              queueQuad({x + dx, y + dy, w - 2 * dx, h - 2 * dy}, uv, Color{1, 1, 1, alpha}, 0, 1, 0, true);
              ++stats.widgets;
            }
            return Rect{x, y, w, h};
          };
          if (t->outline > 0) {
            const Color& k = t->color;
            const bool dark = 0.2126f * k.r + 0.7152f * k.g + 0.0722f * k.b < 0.5f;
            TextStyle rim = style;
            rim.color = dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
            if (const TextBitmap* bmp = text.Rasterize(t->text, rim)) {
              const int d = std::max(1, int(std::lround(t->outline * scale)));
              if (const TextBitmap* ring = rimOf(*bmp, d, dark ? 0.85f : 0.6f))
                place(ring, Clamp01(t->color.a) * fade, d);
            }
          }
          if (const TextBitmap* bmp = text.Rasterize(t->text, style)) {
            const Rect at = place(bmp, Clamp01(t->color.a) * fade);
            if (recordWidgets) {
              DrawnWidget& d = drawnWidgets.emplace_back();
              d.object = g;
              d.label = true;
              d.box = rr;
              d.drawn = {at.x + bmp->ink.x * sx, at.y + bmp->ink.y * sy, bmp->ink.width * sx, bmp->ink.height * sy};
              d.clipped = clip.on;
              d.clip = {clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
              d.alpha = Clamp01(t->color.a) * fade;
              d.text = t->text;
              d.pixelSize = float(style.size) * sy;
              d.lines = bmp->lineTexts;
              d.cutWord = bmp->cutWord;
              d.loneCharacter = bmp->loneCharacter;
              d.missingGlyphs = bmp->missingGlyphs;
            }
          }
        }
        if (mine == look.keepThrough) keepPicture(target, mine, look.keepKey, current.on);
        Clip inner = clip;
        if (g->GetComponent<ScrollRect>()) {
          // A scroll view shows its content only inside its own rectangle.
          const Rect& rr = rect();
          Clip mine{true, rr.x, rr.y, rr.x + rr.width, rr.y + rr.height};
          if (clip.on) {
            mine.x0 = std::max(mine.x0, clip.x0), mine.y0 = std::max(mine.y0, clip.y0);
            mine.x1 = std::min(mine.x1, clip.x1), mine.y1 = std::min(mine.y1, clip.y1);
          }
          inner = mine;
        }
        for (GameObject* ch : g->children()) walk(ch, scale, inner, fade, shade);
      };

  for (Canvas* c : canvases) {
    GameObject* root = c->gameObject();
    float scale = 1.0f;
    if (auto* s = root->GetComponent<CanvasScaler>()) {
      const Screen& screen = Screen::Current();
      scale = s->ScaleFactor(screen.width, screen.height);
    }
    walk(root, scale, Clip{}, 1.0f, 1.0f);
  }
  // Immediate-mode labels (the frame-rate overlay) go over every canvas.
  setClip(Clip{});
  for (const GuiLabel& label : Gui::labels()) {
    TextStyle style;
    style.size = std::max(1, label.fontSize);
    style.color = label.color;
    style.wrapWidth = std::max(1.0f, label.rect.width);
    style.alignment = TextAnchor::UpperLeft;
    if (const TextBitmap* bmp = text.Rasterize(label.text, style)) {
      float uv[4];
      if (atlasRect(bmp->id | kTextKey, bmp->width, bmp->height, bmp->rgba.data(), false, uv)) {
        queueQuad({label.rect.x, label.rect.y, float(bmp->width), float(bmp->height)}, uv,
                  Color{1, 1, 1, Clamp01(label.color.a)}, 0, 1, 0, true);
        ++stats.widgets;
      }
    }
  }
  flushUi();
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
}

}  // namespace engine::render
