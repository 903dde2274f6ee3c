// Uses each browser library once and prints OK when all of them worked. Throwaway: it only shows
// that scripts/web-deps.sh and cmake/web/toolchain.cmake give a program that links and runs.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linebreak.h>
#include <png.h>
#include <sqlite3.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Failed checks so far, counted by Check; main picks its last line and its exit code from it.
int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// Renders one glyph through FreeType (and HarfBuzz, whose script setting fails without it).
SDL_Surface* RenderGlyph() {
  if (TTF_Init() != 0) return nullptr;
  TTF_Font* font = TTF_OpenFont("/fonts/smoke.ttf", 32);
  Check(font != nullptr, "SDL2_ttf opens the preloaded font");
  if (font == nullptr) return nullptr;
  Check(TTF_SetFontScriptName(font, "Latn") == 0, "SDL2_ttf was built with HarfBuzz");
  SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, 'R', SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (glyph == nullptr) return nullptr;
  // On a little-endian machine such as wasm this format lays the bytes out as R, G, B, A, which is
  // what OpaquePixels (alpha at offset 3) and the PNG's RGBA rows rely on. The caller frees the
  // surface.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(glyph);
  return rgba;
}

int OpaquePixels(const unsigned char* rgba, int w, int h, int pitch) {
  int n = 0;
  for (int y = 0; y < h; ++y) {
    // Rows are pitch bytes apart, which may exceed w * 4. With pitch 80, pixel (2, 1) has its
    // alpha at 80 + 8 + 3 = 91; each alpha above 128 adds 1.
    for (int x = 0; x < w; ++x) n += rgba[y * pitch + x * 4 + 3] > 128;
  }
  return n;
}

void AppendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Encodes the glyph with libpng's low-level API and decodes it with the simplified one.
void PngRoundTrip(SDL_Surface* s) {
  std::vector<unsigned char> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error while writing jumps back to this line with a nonzero value, so the structs are
  // freed here and the decoding is skipped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Check(false, "libpng writes a PNG");
    return;
  }
  png_set_write_fn(png, &file, AppendPng, nullptr);
  png_set_IHDR(png, info, s->w, s->h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < s->h; ++y) png_write_row(png, static_cast<png_bytep>(s->pixels) + y * s->pitch);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  bool read = png_image_begin_read_from_memory(&image, file.data(), file.size()) != 0;
  std::vector<unsigned char> pixels;
  if (read) {
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 20 by 24 pixels at 4 bytes need 1920.
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows, hence w * 4 as the pitch of the decoded side below,
    // against the surface's own.
    read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  }
  Check(read && static_cast<int>(image.width) == s->w && static_cast<int>(image.height) == s->h &&
            OpaquePixels(pixels.data(), s->w, s->h, s->w * 4) ==
                OpaquePixels(static_cast<unsigned char*>(s->pixels), s->w, s->h, s->pitch),
        "libpng and zlib " + std::string(zlibVersion()) + ": the glyph survives a PNG round trip (" +
            std::to_string(file.size()) + " bytes)");
}

void Sqlite() {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
            sqlite3_exec(db, "CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (20), (22);", nullptr, nullptr,
                         nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  // Stays 0 if a step fails, so the one check against 20 + 22 = 42 covers them all.
  int sum = 0;
  if (ok && sqlite3_prepare_v2(db, "SELECT sum(v) FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    sum = sqlite3_column_int(stmt, 0);
  }
  // Comes before the close, which refuses while a statement is open; a null statement is a no-op.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  Check(sum == 42, std::string("SQLite ") + sqlite3_libversion() + " runs a query in memory");

  // The game's stores use WAL, whose -shm index is mapped through emscripten's in-memory file system.
  std::string mode;
  auto first_column = [](void* out, int, char** values, char**) {
    *static_cast<std::string*>(out) = values[0] ? values[0] : "";
    return 0;
  };
  ok =
      sqlite3_open("/tmp/smoke.db", &db) == SQLITE_OK &&
      sqlite3_exec(db, "PRAGMA journal_mode=WAL", first_column, &mode, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, "CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (42);", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Closed and opened again so that the 42 is read back through a new connection.
  sqlite3_close(db);
  std::string value;
  ok = ok && sqlite3_open("/tmp/smoke.db", &db) == SQLITE_OK &&
       sqlite3_exec(db, "SELECT v FROM t", first_column, &value, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  Check(ok && mode == "wal" && value == "42", "SQLite runs a WAL database on the in-memory file system");
}

void Unibreak() {
  init_linebreak();
  const char text[] = "Hello world";
  // One entry per byte, without the final zero: 11 here, where entry i tells of the place after
  // byte i. Entry 5 is the space, 10 the last letter.
  char breaks[sizeof text - 1];
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text), sizeof text - 1, "en", breaks);
  // A break is allowed after the space, not inside a word, and the end must break.
  Check(breaks[5] == LINEBREAK_ALLOWBREAK && breaks[2] == LINEBREAK_NOBREAK &&
            breaks[sizeof text - 2] == LINEBREAK_MUSTBREAK,
        "libunibreak finds the break in \"Hello world\"");
}

TEST(Smoke, ExceptionsAndMatchersWork) {
  // Emscripten leaves exception catching off by default, so this fails unless the build turns it
  // on.
  EXPECT_THROW(throw std::runtime_error("thrown"), std::runtime_error);
  EXPECT_THAT(nlohmann::json::parse(R"({"rings": [1, 2, 3]})")["rings"], testing::SizeIs(3));
}

}  // namespace

int main(int argc, char** argv) {
  SDL_version v;
  SDL_GetVersion(&v);
  std::string sdl = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  Check(SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0, "SDL " + sdl + " initialises");

  SDL_Surface* glyph = RenderGlyph();
  int inked = glyph ? OpaquePixels(static_cast<unsigned char*>(glyph->pixels), glyph->w, glyph->h, glyph->pitch) : 0;
  Check(inked > 20, "SDL2_ttf renders a glyph (" + std::to_string(inked) + " inked pixels)");
  if (glyph) PngRoundTrip(glyph);
  // Freed before the libraries shut down; null is allowed.
  SDL_FreeSurface(glyph);
  TTF_Quit();
  SDL_Quit();

  Sqlite();
  Unibreak();

  testing::InitGoogleTest(&argc, argv);
  // Runs the test above; its result joins the same failure count.
  Check(RUN_ALL_TESTS() == 0, "GoogleTest runs a test");

  std::printf("%s\n", failures == 0 ? "OK" : "FAILED");
  return failures == 0 ? 0 : 1;
}
