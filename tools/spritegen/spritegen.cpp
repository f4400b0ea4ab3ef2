// korvel_spritegen: draws the windshield's images (dirt splats, the wiper blade, the clear
// button) as PNG files into the resource folder given on the command line (assets/resources),
// under "Sprites". Deterministic; run by hand when an image changes, and keep the files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/math/color.h"
#include "engine/render/image.h"

namespace {

using korvel::Color;
using korvel::Image;

// A small deterministic generator (linear congruential), so every run draws the same images.
struct Dice {
    std::uint32_t state;
    float Next() {  // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Lays `c` over the pixel with coverage `a` (0..1), keeping the stronger alpha.
void Blend(Image& img, int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
    Color under = img.At(x, y);
    const float out = a + under.a * (1 - a);
    if (out <= 0) return;
    auto mix = [&](float top, float bottom) {
        return (top * a + bottom * under.a * (1 - a)) / out;
    };
    img.Set(x, y, Color{mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), out});
}

// A soft round blob: full inside, fading over its outer third.
void Blob(Image& img, float cx, float cy, float r, Color c, float alpha) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d >= 1) continue;
            const float edge = std::clamp((1 - d) * 3, 0.0f, 1.0f);
            Blend(img, x, y, c, alpha * edge);
        }
}

// Mud thrown up on the glass: a few splashes, each a cluster of blobs with droplets around it,
// more of them low on the windshield. The image covers the whole windshield.
Image DirtSplat(std::uint32_t seed) {
    Image img = Image::Filled(480, 270, Color{0, 0, 0, 0});
    Dice dice{seed};
    const Color mud{0.36f, 0.28f, 0.19f, 1};
    const Color dust{0.52f, 0.45f, 0.34f, 1};
    for (int splash = 0; splash < 3; ++splash) {
        const float cx = dice.Range(30, 450);
        const float cy = 270 - std::pow(dice.Next(), 0.6f) * 200;  // mostly low
        const float size = dice.Range(7, 18);
        const Color tone = dice.Next() < 0.5f ? mud : dust;
        for (int b = 0; b < 7; ++b)
            Blob(img, cx + dice.Range(-size, size), cy + dice.Range(-size, size) * 0.6f,
                 size * dice.Range(0.35f, 0.8f), tone, 0.8f);
        for (int d = 0; d < 16; ++d) {
            const float angle = dice.Range(0, 6.2832f);
            const float reach = size * dice.Range(1.2f, 3.2f);
            Blob(img, cx + std::cos(angle) * reach, cy + std::sin(angle) * reach * 0.7f,
                 dice.Range(1, 3), tone, 0.75f);
        }
    }
    return img;
}

// The blade hanging down from its pivot at the top centre: a dark arm with a rubber edge.
Image WiperBlade() {
    Image img = Image::Filled(16, 512, Color{0, 0, 0, 0});
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool arm = x >= 5 && x <= 10 && y < 500;
            const bool rubber = (x >= 3 && x <= 12) && y >= 60 && y < 505;
            if (rubber)
                img.Set(x, y,
                        x >= 6 && x <= 9 ? Color{0.16f, 0.17f, 0.19f, 1}
                                         : Color{0.04f, 0.04f, 0.05f, 1});
            else if (arm)
                img.Set(x, y, Color{0.2f, 0.21f, 0.23f, 1});
        }
    Blob(img, 8, 8, 8, Color{0.25f, 0.26f, 0.28f, 1}, 1);  // the pivot cap
    return img;
}

// A round dark button with a blade sweeping an arc: the "clear the windshield" control.
Image ClearButton() {
    Image img = Image::Filled(128, 128, Color{0, 0, 0, 0});
    Blob(img, 64, 64, 62, Color{0.05f, 0.07f, 0.1f, 1}, 0.7f);
    const Color white{0.95f, 0.97f, 1, 1};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float dx = x + 0.5f - 64, dy = y + 0.5f - 92;
            const float r = std::hypot(dx, dy);
            const float a = std::atan2(-dy, dx);  // up is positive
            if (std::fabs(r - 44) < 3 && a > 0.35f && a < 2.8f) Blend(img, x, y, white, 1);
            const float t = std::clamp((dx * 0.55f - dy * 0.83f) / 48, 0.0f, 1.0f);
            const float px = 0.55f * 48 * t, py = -0.83f * 48 * t;
            if (std::hypot(dx - px, dy - py) < 3.5f && t > 0 && t < 1) Blend(img, x, y, white, 1);
        }
    Blob(img, 64, 92, 6, white, 1);
    const float ring = 62;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (std::fabs(std::hypot(x + 0.5f - 64, y + 0.5f - 64) - ring + 2) < 2)
                Blend(img, x, y, white, 0.8f);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_spritegen RESOURCE_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sprites";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct Out {
        std::string name;
        Image image;
    };
    const Out images[] = {
        {"dirt_splat_0", DirtSplat(11)}, {"dirt_splat_1", DirtSplat(23)},
        {"dirt_splat_2", DirtSplat(37)}, {"wiper_blade", WiperBlade()},
        {"button_clear", ClearButton()},
    };
    for (const Out& o : images) {
        const std::filesystem::path file = folder / (o.name + ".png");
        if (!korvel::WritePng(file.string(), o.image)) {
            std::fprintf(stderr, "korvel_spritegen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
