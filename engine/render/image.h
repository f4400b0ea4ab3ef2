// An RGBA image of 8-bit channels, rows from top to bottom: screenshots, texture pixels and
// sprite data. PNG reading and writing go through stb_image / stb_image_write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace korvel {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    static Image Filled(int width, int height, Color color);
    bool IsValid() const;
    // Pixel (x, y) counted from the top left; outside the image gives transparent black.
    Color At(int x, int y) const;
    void Set(int x, int y, Color color);
};

std::uint8_t ToByte(float channel);

// Writes a PNG; false (with one error line in the log) when the image is invalid or the file
// cannot be written.
bool WritePng(const std::string& path, const Image& image);
// Reads a PNG (or any format stb_image knows) as RGBA; an empty image and one error line in
// the log when the file cannot be read.
Image ReadImage(const std::string& path);
// Decodes an image held in memory (PNG or any format stb_image knows) as RGBA. An image wider
// or taller than maxSide is refused from its header, before any pixel memory is taken; on a
// refusal the image is empty and `error` says why.
Image DecodeImage(const std::string& bytes, int maxSide, std::string& error);

}  // namespace korvel
