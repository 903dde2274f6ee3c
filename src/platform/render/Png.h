// Writes frames as PNG files (RGBA8, deflate-compressed) through libpng.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// The whole file for width x height RGBA pixels, top row first; empty when it cannot be made.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace engine::render
