#include "platform/render/Png.h"

#include <png.h>

#include <cstdio>

#include "platform/Log.h"

namespace engine::render {

std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  // Fast deflate: a 540x960 frame packs to some 50 KB in under 10 ms; the thorough setting saves
  // a third more for five times the time.
  image.flags = PNG_IMAGE_FLAG_FAST;
  // The bound is never too small, so one pass encodes; the buffer is then cut to the file's size.
  std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = out.size();
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) {
    Log::Write(LogLevel::Error, std::string("[Png] cannot encode the frame: ") + image.message);
    png_image_free(&image);
    return {};
  }
  out.resize(size);
  out.shrink_to_fit();
  return out;
}

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height) {
  std::vector<uint8_t> file = EncodePng(rgba, width, height);
  if (file.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace engine::render
