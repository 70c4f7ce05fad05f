// PNG files for screenshots and golden images: 8-bit RGB and 8-bit indexed
// images with their 256-colour table. Pixels are 0x00RRGGBB, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

bool WritePngRgb(const std::string& path, int w, int h, const uint32_t* pixels);
bool WritePngIndexed(const std::string& path, int w, int h, const uint8_t* indices,
                     const uint32_t* palette256);
// Reads a palette image with its indices as stored; the palette comes back
// padded to 256 entries. Fails for images of other colour types.
bool ReadPngIndexed(const std::string& path, int* w, int* h, std::vector<uint8_t>* indices,
                    std::vector<uint32_t>* palette);
// Reads any PNG as RGB (palettes expanded, alpha and 16-bit depth dropped,
// grey turned to RGB).
bool ReadPngRgb(const std::string& path, int* w, int* h, std::vector<uint32_t>* pixels);

}  // namespace plat
