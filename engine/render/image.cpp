/*
 * Holds pixels as tightly packed RGBA bytes and converts them to and from float colours, PNG files
 * and encoded data in memory. At and Set both go through IsValid, so an image whose buffer does
 * not match its size reads as transparent and ignores writes. Both decoding paths end in
 * TakePixels, which copies the pixels into the image's own storage.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cmath>

#include "engine/core/log.h"

namespace korvel {

std::uint8_t ToByte(float c) {
    if (!(c > 0)) return 0;  // also NaN
    if (c >= 1) return 255;
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128, where a plain cast would give 127.
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

Image Image::Filled(int width, int height, Color color) {
    Image img;
    // A size of zero or less gives the empty image, which IsValid rejects.
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    // The buffer must have its full size before the loop, because Set does nothing on an invalid
    // image. The cast comes first so the product is not computed in int.
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.Set(x, y, color);
    return img;
}

bool Image::IsValid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

Color Image::At(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::Set(int x, int y, Color c) {
    if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

bool WritePng(const std::string& path, const Image& image) {
    if (!image.IsValid()) {
        Log::Error("cannot write " + path + ": the image is empty");
        return false;
    }
    // The last argument is the row stride in bytes; rows follow each other without padding.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::Error("cannot write " + path);
        return false;
    }
    return true;
}

namespace {
// The decoder's RGBA pixels as an image; the decoder's buffer is freed.
Image TakePixels(stbi_uc* pixels, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // Both callers ask stb_image for 4 channels, so there are 4 bytes per pixel whatever the
    // source held; `channels` reports the source's own count.
    img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return img;
}
}  // namespace

Image ReadImage(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("cannot read image " + path + ": " + stbi_failure_reason());
        return {};
    }
    return TakePixels(data, w, h);
}

Image DecodeImage(const std::string& bytes, int maxSide, std::string& error) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes the length as an int, so a longer buffer is cut to INT_MAX rather than
    // wrapping to a negative size.
    const int size =
        bytes.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        error = std::string("not an image (") + stbi_failure_reason() + ")";
        return {};
    }
    // A side of exactly maxSide still passes.
    if (w > maxSide || h > maxSide) {
        error = "is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                std::to_string(maxSide) + " a side";
        return {};
    }
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
        return {};
    }
    return TakePixels(pixels, w, h);
}

}  // namespace korvel
