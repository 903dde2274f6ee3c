// A dependency-free PNG writer: RGBA8, stored (uncompressed) deflate blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// The whole file for width x height RGBA pixels, top row first.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace engine::render
