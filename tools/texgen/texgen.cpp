// korvel_texgen: paints the subway station's textures (tiles, ballast, concrete, fabric), its
// light tubes and its signs and posters as PNG files into the folder given on the command line
// (assets/resources/Station). Run by hand when a picture changes; the files it writes are kept
// in the repository.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tools/texgen/pixel_font.h"

using korvel::Color;
using korvel::Image;

namespace {

// A repeatable value in 0..1 for a pixel and a seed.
float Hash(int x, int y, int seed) {
    // The casts to unsigned make the products wrap instead of overflowing, so the same inputs give
    // the same value on every run.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The high half is folded into the low 16 bits before they are kept. Dividing by 65535 makes
    // both 0 and 1 reachable.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Scales brightness and leaves alpha alone. Factors above 1 are allowed, as for lit bevels, and
// the clamp stops a pale colour from passing 1.
Color Shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
            std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}
// Blends all four channels, alpha included. `t` is not clamped here, so callers keep it in 0..1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Calls `pixel` once for each pixel, row by row from the top left, so the white fill is fully
// overwritten.
Image Paint(int w, int h, const std::function<Color(int, int)>& pixel) {
    Image img = Image::Filled(w, h, Color::White());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, pixel(x, y));
    return img;
}

// Rectangular tiles `tw` x `th` pixels with `grout` pixels of joint; rows offset by `shift`.
Image Tiles(int size, int tw, int th, int grout, int shift, Color a, Color b, Color joint,
            int seed) {
    return Paint(size, size, [=](int x, int y) {
        const int row = y / th;
        // Wrapping at `size` lets a shifted tile cross the image edge and keep its column. With 64
        // pixel tiles and a shift of 32, row 1 starts column 0 at x = 224 and continues it at x =
        // 0. For a seamless repeat, `size` must be a multiple of `tw` and `th`, and the shifts of
        // all rows must add up to a multiple of `size`: here 8 rows x 32 = 256.
        const int xs = (x + row * shift) % size;
        const int col = xs / tw;
        const int u = xs % tw, v = y % th;
        // Joint is painted only on a tile's left and top. The next tile, or the next repeat of the
        // image, closes the other two sides, so a 64 pixel tile with 3 of grout shows a 61 pixel
        // face.
        if (u < grout || v < grout) return joint;
        // Hashed by tile rather than by pixel, so a whole tile gets one brightness, between 0.94
        // and 1.04.
        const float pick = Hash(col, row, seed);
        Color base = ((col + row) % 2 == 0) ? a : b;
        base = Shade(base, 0.94f + 0.1f * pick);
        // A soft bevel: lit from the top left, darker towards the bottom right.
        float bevel = 1.0f;
        if (u < grout + 2 || v < grout + 2) bevel = 1.08f;
        // Tested second, so the dark edge wins in the two corners where a lit and a dark edge
        // meet.
        if (u > tw - 3 || v > th - 3) bevel = 0.9f;
        return Shade(base, bevel * (0.97f + 0.06f * Hash(x, y, seed + 1)));
    });
}

// Mixes grain in 4 x 4 pixel blocks with single pixel grain. The weights 0.6 and 0.4 add up to 1,
// so brightness stays within 1 - amount to 1 + amount: 0.65 to 1.35 for the ballast.
Image Noise(int size, Color base, float amount, int seed) {
    return Paint(size, size, [=](int x, int y) {
        const float coarse = Hash(x / 4, y / 4, seed);
        const float fine = Hash(x, y, seed + 7);
        return Shade(base, 1 - amount + amount * 2 * (0.6f * coarse + 0.4f * fine));
    });
}

// Writes `text` at (x, y) (top left) with `scale` pixels per font pixel.
void Text(Image& img, int x, int y, int scale, const std::string& text, Color ink) {
    for (char c : text) {
        // Only ink pixels are set, so the background shows through the rest. There is no clipping
        // or line wrapping here; callers pick a scale and position that fit the image.
        const auto& g = korvel::texgen::Glyph(c);
        for (int gy = 0; gy < korvel::texgen::kGlyphHeight; ++gy)
            for (int gx = 0; gx < korvel::texgen::kGlyphWidth; ++gx)
                if (g[gy][gx] == '#')
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            img.Set(x + gx * scale + sx, y + gy * scale + sy, ink);
        x += (korvel::texgen::kGlyphWidth + 1) * scale;
    }
}
// Must match the advance in Text: six font pixels per character, less the gap after the last one.
// "EXIT >" at scale 8 gives 6 * 6 * 8 - 8 = 280.
int TextWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * (korvel::texgen::kGlyphWidth + 1) * scale - scale;
}

// `x1` and `y1` are exclusive, so passing the width and height reaches the last pixel, and boxes
// that share a coordinate touch without overlapping.
void Box(Image& img, int x0, int y0, int x1, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) img.Set(x, y, c);
}

// A panel sign: background, an optional band at top and bottom, centred text.
Image Sign(int w, int h, const std::string& text, int scale, Color bg, Color ink, Color band) {
    Image img = Image::Filled(w, h, bg);
    // A band colour with zero alpha means no bands. Otherwise each takes an eighth of the height,
    // 16 of 128 pixels on the station sign, whose text spans rows 29 to 98 between them.
    if (band.a > 0) {
        Box(img, 0, 0, w, h / 8, band);
        Box(img, 0, h - h / 8, w, h, band);
    }
    Text(img, (w - TextWidth(text, scale)) / 2, (h - 7 * scale) / 2, scale, text, ink);
    return img;
}

Image LightTube() {
    return Paint(256, 32, [](int x, int y) {
        const float dy = std::fabs(static_cast<float>(y) - 15.5f) / 16.0f;
        // Zero along the middle of the tube, rising only over roughly the last ten pixels at each
        // end.
        const float dx = std::max(0.0f, std::fabs(static_cast<float>(x) - 127.5f) - 118) / 10.0f;
        // The stronger of the two falloffs decides. The clamp matters for the power below: at row
        // 0, dy * 1.2 is about 1.16, and a negative base with a fractional exponent would give
        // NaN.
        const float glow = std::clamp(1.0f - std::max(dy * 1.2f, dx), 0.0f, 1.0f);
        // An exponent below 1 widens the bright core: a glow of 0.5 becomes about 0.66.
        return Mix(Color{0.75f, 0.8f, 0.85f, 1}, Color{1, 1, 0.97f, 1}, std::pow(glow, 0.6f));
    });
}

Image Poster() {
    Image img = Paint(512, 256, [](int x, int y) {
        const float t = static_cast<float>(y) / 255.0f;
        Color sky = Mix(Color{0.98f, 0.55f, 0.15f, 1}, Color{0.55f, 0.12f, 0.35f, 1}, t);
        // A road running into the distance.
        const float road =
            std::fabs(static_cast<float>(x) - 256) < (static_cast<float>(y) - 120) * 1.4f ? 1 : 0;
        if (y > 120 && road > 0) sky = Color{0.15f, 0.15f, 0.18f, 1};
        // Dashes of 12 rows alternate with gaps of 12. This comes after the road colour so that
        // the dashes lie on top of it.
        if (y > 120 && std::fabs(static_cast<float>(x) - 256) < 3 && (y / 12) % 2 == 0)
            sky = Color{1, 0.9f, 0.3f, 1};
        return sky;
    });
    Box(img, 0, 0, 512, 8, Color::White());
    Box(img, 0, 248, 512, 256, Color::White());
    // Both lines of text end above row 120, where the road begins.
    Text(img, (512 - TextWidth("DRIVE KORVEL", 6)) / 2, 30, 6, "DRIVE KORVEL", Color::White());
    Text(img, (512 - TextWidth("THE CITY AWAITS", 3)) / 2, 90, 3, "THE CITY AWAITS",
         Color{1, 0.95f, 0.8f, 1});
    return img;
}

Image LineMap() {
    Image img = Image::Filled(1024, 192, Color{0.96f, 0.96f, 0.94f, 1});
    Text(img, 24, 20, 5, "LINE 1", Color{0.05f, 0.12f, 0.35f, 1});
    const Color line{0.85f, 0.12f, 0.1f, 1};
    Box(img, 60, 118, 980, 130, line);
    // The loop below runs over exactly these six names, and its index 2 picks out KORVEL CENTRAL,
    // so adding or reordering names means changing both.
    const char* names[] = {"DOCKS", "MARKET", "KORVEL CENTRAL", "PARK", "UNIVERSITY", "AIRPORT"};
    for (int i = 0; i < 6; ++i) {
        // Stops run from x = 80 to 960, so the line extends 20 pixels past each end. The 176 pixel
        // spacing just holds the widest name, KORVEL CENTRAL, at 14 * 12 - 2 = 166.
        const int cx = 80 + i * 176;
        Box(img, cx - 12, 112, cx + 12, 136,
            i == 2 ? Color{0.05f, 0.12f, 0.35f, 1} : Color::White());
        // The smaller box in the line's colour leaves a 4 pixel frame of the box beneath, navy for
        // the highlighted stop and white for the others.
        Box(img, cx - 8, 116, cx + 8, 132, line);
        const std::string n = names[i];
        Text(img, cx - TextWidth(n, 2) / 2, 150, 2, n, Color{0.1f, 0.1f, 0.1f, 1});
    }
    return img;
}

// A machine front: body colour, a window or screen, a label and a slot.
Image MachineFront(Color body, Color screen, const std::string& label, bool cans) {
    Image img = Image::Filled(256, 512, body);
    Box(img, 0, 0, 256, 6, Shade(body, 0.7f));
    Box(img, 0, 506, 256, 512, Shade(body, 0.6f));
    // The dark box is 6 pixels larger on each side than the screen drawn over it, which leaves a
    // frame.
    Box(img, 24, 30, 232, 300, Color{0.08f, 0.08f, 0.1f, 1});
    Box(img, 30, 36, 226, 294, screen);
    if (cans) {
        const Color colours[] = {{0.9f, 0.1f, 0.1f, 1},
                                 {0.1f, 0.6f, 0.2f, 1},
                                 {0.95f, 0.7f, 0.1f, 1},
                                 {0.2f, 0.35f, 0.9f, 1}};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col) {
                const int x = 44 + col * 36, y = 50 + row * 60;
                // Adding the row shifts the colours by one per shelf, so equal cans line up
                // diagonally. The last can ends at x = 212, y = 274, inside the screen.
                Box(img, x, y, x + 24, y + 44, colours[(row + col) % 4]);
                Box(img, x + 4, y + 6, x + 8, y + 38, Color{1, 1, 1, 1});
            }
    } else {
        Text(img, (256 - TextWidth("SELECT", 4)) / 2, 80, 4, "SELECT", Color::White());
        Text(img, (256 - TextWidth("TICKET", 4)) / 2, 130, 4, "TICKET", Color::White());
        for (int i = 0; i < 3; ++i)
            Box(img, 50, 190 + i * 30, 206, 210 + i * 30, Color{0.3f, 0.6f, 0.95f, 1});
    }
    Text(img, (256 - TextWidth(label, 5)) / 2, 330, 5, label, Color::White());
    Box(img, 96, 400, 160, 410, Color{0.1f, 0.1f, 0.1f, 1});     // coin slot
    Box(img, 60, 450, 196, 490, Color{0.12f, 0.12f, 0.12f, 1});  // delivery flap
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_texgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // With an error code the call reports failure without throwing. It is not checked here; the
    // write loop below decides the exit status.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const Color cream{0.93f, 0.92f, 0.87f, 1}, teal{0.05f, 0.4f, 0.45f, 1};
    const Color navy{0.05f, 0.12f, 0.35f, 1}, red{0.8f, 0.1f, 0.08f, 1};
    // Zero alpha tells Sign to leave out the bands.
    const Color none{0, 0, 0, 0};
    struct Output {
        const char* name;
        Image image;
    };
    // Every image is painted and held in memory before the first file is written. Each name
    // becomes the file name, so it must be unique.
    std::vector<Output> outputs = {
        {"floor_tiles", Tiles(256, 64, 64, 3, 0, {0.72f, 0.7f, 0.66f, 1}, {0.6f, 0.58f, 0.55f, 1},
                              {0.3f, 0.29f, 0.28f, 1}, 1)},
        {"wall_tiles",
         Tiles(256, 64, 32, 2, 32, cream, Shade(cream, 0.97f), {0.6f, 0.6f, 0.58f, 1}, 2)},
        {"band_tiles",
         Tiles(256, 64, 32, 2, 32, teal, Shade(teal, 0.92f), {0.12f, 0.2f, 0.22f, 1}, 3)},
        {"edge_strip", Paint(128, 128,
                             [](int x, int y) {
                                 // A disc of radius 7 at the centre of each 32 pixel cell,
                                 // compared as squares (49). The 128 pixel image holds whole
                                 // cells, so the dots repeat without a cut.
                                 const bool dot =
                                     (x % 32 - 16) * (x % 32 - 16) + (y % 32 - 16) * (y % 32 - 16) <
                                     49;
                                 return Shade(Color{0.96f, 0.78f, 0.08f, 1},
                                              dot ? 0.82f : 0.97f + 0.05f * Hash(x, y, 4));
                             })},
        {"ballast", Noise(128, {0.42f, 0.39f, 0.35f, 1}, 0.35f, 5)},
        {"concrete", Noise(128, {0.55f, 0.55f, 0.54f, 1}, 0.12f, 6)},
        {"ceiling", Tiles(256, 128, 128, 3, 0, {0.78f, 0.78f, 0.8f, 1}, {0.76f, 0.76f, 0.78f, 1},
                          {0.45f, 0.45f, 0.48f, 1}, 7)},
        {"seat", Paint(64, 64,
                       [](int x, int y) {
                           // About 15 in 100 pixels become yellow flecks, which override the
                           // checks of 8 x 8 pixels below.
                           const bool fleck = Hash(x, y, 8) > 0.85f;
                           const bool stripe = (x / 8 + y / 8) % 2 == 0;
                           return fleck ? Color{0.9f, 0.7f, 0.1f, 1}
                                        : Shade(Color{0.1f, 0.2f, 0.55f, 1}, stripe ? 1.0f : 0.85f);
                       })},
        {"light_tube", LightTube()},
        {"sign_station", Sign(1024, 128, "KORVEL CENTRAL", 10, navy, Color::White(), red)},
        {"sign_platform", Sign(768, 96, "PLATFORM 1 > CITY", 7, Color{0.08f, 0.08f, 0.09f, 1},
                               Color{1, 0.85f, 0.2f, 1}, none)},
        {"sign_exit",
         Sign(384, 96, "EXIT >", 8, Color{0.05f, 0.5f, 0.2f, 1}, Color::White(), none)},
        {"sign_tickets", Sign(512, 96, "TICKETS", 8, navy, Color::White(), none)},
        {"sign_staff", Sign(512, 96, "STAFF ONLY", 6, red, Color::White(), none)},
        {"sign_mind_gap", Sign(768, 64, "MIND THE GAP", 5, Color{0.96f, 0.78f, 0.08f, 1},
                               Color{0.05f, 0.05f, 0.05f, 1}, none)},
        {"poster_drive", Poster()},
        {"line_map", LineMap()},
        {"vending_front", MachineFront(red, Color{0.85f, 0.88f, 0.92f, 1}, "SODA", true)},
        {"ticket_front",
         MachineFront({0.3f, 0.33f, 0.38f, 1}, {0.05f, 0.2f, 0.45f, 1}, "TICKETS", false)},
    };
    for (const Output& o : outputs) {
        const std::filesystem::path file = folder / (std::string(o.name) + ".png");
        // Stops at the first failure with status 1; files already written stay in place.
        if (!korvel::WritePng(file.string(), o.image)) {
            std::fprintf(stderr, "korvel_texgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
