// korvel_hudgen: draws the HUD's 2D images (countdown digits, fuel and passenger icons,
// on-screen button faces, the window icon) as PNG files into the folder given on the command
// line (assets/resources/Sprites). Text is drawn from DejaVu Sans Bold (fonts-dejavu-core).
// Run by hand when an image changes; the files it writes are kept in the repository.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Draws each image on a Canvas from signed distance functions and writes it as a PNG. Canvas::Fill
// turns a distance into coverage per pixel and Blend composites it, so later shapes cover earlier
// ones and outlines have to be drawn before what they surround. Shapes combine by arithmetic on
// distances: the minimum joins two, the maximum intersects them, and subtracting a number grows
// one by that many pixels. Text takes another route, from glyph bitmaps gathered in a mask to the
// same Blend. The program draws the whole set on each run and reports through its exit code
// whether all images were saved.
struct Rgba {
    float r, g, b, a;
};

// Straight-alpha RGBA canvas; shapes are drawn with a one-pixel soft edge.
struct Canvas {
    // Pixels are stored row by row, so (x, y) is at y * w + x; y grows downwards.
    int w, h;
    std::vector<Rgba> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width * height), {0, 0, 0, 0}) {}

    // "Over" compositing of colour c at coverage `cover` (0..1).
    void Blend(int x, int y, Rgba c, float cover) {
        // Clipping here lets shapes and grown outlines run past the canvas edge without checks of
        // their own.
        if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
        Rgba& d = px[static_cast<std::size_t>(y * w + x)];
        // Fill passes large values deep inside a shape (20 pixels in gives 20.5), hence the cap at
        // 1.
        const float a = c.a * std::min(cover, 1.0f);
        const float out = a + d.a * (1 - a);
        // Both alphas are zero here, and the divisions below would be by zero.
        if (out <= 0) return;
        // Dividing by the resulting alpha keeps the colour straight, not premultiplied. White at
        // 0.5 over black at 0.5 gives alpha 0.75 and a grey of 0.5 / 0.75 ≈ 0.67.
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        // Written last because the three colour lines still need the old alpha.
        d.a = out;
    }
    // Fills where the signed distance (pixels, negative inside) is below zero.
    template <typename Distance>
    void Fill(Distance distance, Rgba c) {
        // Distances are taken at pixel centres. An edge through the centre gives coverage 0.5, and
        // half a pixel inside or outside gives 1 or 0, which makes the soft edge; it only works if
        // distances are in pixels.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Blend(x, y, c, 0.5f - distance(x + 0.5f, y + 0.5f));
    }
    bool Write(const std::filesystem::path& file) const {
        std::vector<unsigned char> bytes;
        bytes.reserve(px.size() * 4);
        // Channels go out in the order r, g, b, a that the four-channel PNG writer expects;
        // rounding maps 0.5 to 128.
        for (const Rgba& p : px)
            for (float v : {p.r, p.g, p.b, p.a})
                bytes.push_back(
                    static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
        // The last argument is the row length in bytes; a result of 0 means the file could not be
        // written.
        return stbi_write_png(file.c_str(), w, h, 4, bytes.data(), w * 4) != 0;
    }
};

// Measures from the nearest point of the rectangle shrunk by the radius, then takes the radius
// off. Deep inside, the result stays at −radius, which is enough for filling. The radius must not
// exceed half the shorter side, or the clamp bounds cross; the jerrycan's highlight, 4 wide with
// radius 2, is just at that limit.
float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = std::clamp(x, x0 + radius, x1 - radius),
                cy = std::clamp(y, y0 + radius, y1 - radius);
    return std::hypot(x - cx, y - cy) - radius;
}
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Signed distance to a polygon given as x, y pairs (negative inside).
float Polygon(float x, float y, const std::vector<float>& p) {
    const std::size_t n = p.size() / 2;
    float best = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last point, so the outline closes without repeating the
    // first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        const float ex = xj - xi, ey = yj - yi;
        // Position of the nearest point along the edge, held between its ends. Two equal
        // neighbouring points would make this 0 / 0, so the list must not contain them.
        const float t =
            std::clamp(((x - xi) * ex + (y - yi) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        best = std::min(best, std::hypot(x - (xi + ex * t), y - (yi + ey * t)));
        // Flips for each edge crossed by a ray to the right. Comparing both ends with the same
        // strict test counts a shared corner once, as at (50, 48) in the left arrow, and also
        // rules out level edges, so ey is not zero here.
        if ((yi > y) != (yj > y) && x < xi + (y - yi) * ex / ey) inside = !inside;
    }
    return inside ? -best : best;
}

// Text from a TrueType font: the glyphs' coverage, centred on the canvas, with an outline.
struct Font {
    std::vector<unsigned char> data;
    // Refers into the bytes of data, so those must stay loaded and unmoved as long as the font is
    // used; a copied Font would still point at the original's bytes.
    stbtt_fontinfo info{};
    bool Load(const char* path) {
        std::ifstream f(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(f), {});
        // A missing file leaves data empty, and the test order then keeps stb_truetype from
        // reading it.
        return !data.empty() && stbtt_InitFont(&info, data.data(), 0);
    }
    // Coverage of `text` at `pixels` height, as a w x h mask placed centred.
    std::vector<float> Mask(const std::string& text, float pixels, int w, int h) const {
        std::vector<float> mask(static_cast<std::size_t>(w * h), 0);
        const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        float width = 0;
        // Adds up the advances without kerning, one char per code point, so the text has to be
        // plain ASCII.
        for (char c : text) {
            int advance, lsb;
            stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
            width += advance * scale;
        }
        float penX = (w - width) / 2;
        // Centres the line from ascent to descent; descent is negative in stb_truetype. With 180
        // and −50 pixels on a height of 256 the baseline is at 193, and the line runs from 13 to
        // 243.
        const float baseline = (h + (ascent + descent) * scale) / 2;
        for (char c : text) {
            int gw, gh, ox, oy;
            unsigned char* g = stbtt_GetCodepointBitmap(&info, scale, scale, c, &gw, &gh, &ox, &oy);
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    // The pen is cut to a whole pixel only for placing; penX keeps its fraction,
                    // so the errors do not add up along the text.
                    const int px = static_cast<int>(penX) + ox + x,
                              py = static_cast<int>(baseline) + oy + y;
                    // Taking the larger value keeps one glyph's empty box corners from erasing a
                    // neighbour it overlaps.
                    if (px >= 0 && py >= 0 && px < w && py < h)
                        mask[static_cast<std::size_t>(py * w + px)] = std::max(
                            mask[static_cast<std::size_t>(py * w + px)], g[y * gw + x] / 255.0f);
                }
            // The bitmap was allocated by stb_truetype for this glyph and must be released through
            // it.
            stbtt_FreeBitmap(g, nullptr);
            int advance, lsb;
            stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
            penX += advance * scale;
        }
        return mask;
    }
};

// The mask grown by `radius` pixels (the outline under the text).
std::vector<float> Grow(const std::vector<float>& m, int w, int h, int radius) {
    std::vector<float> out(m.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    // Skips what lies off the canvas or outside a disc, which gives the outline
                    // round corners: at radius 10 an offset of (6, 8) counts and (8, 8) does not.
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h ||
                        dx * dx + dy * dy > radius * radius)
                        continue;
                    best = std::max(best, m[static_cast<std::size_t>(sy * w + sx)]);
                }
            out[static_cast<std::size_t>(y * w + x)] = best;
        }
    return out;
}

void DrawText(Canvas& c, const Font& font, const std::string& text, float pixels, Rgba fill,
              Rgba outline, int outlineWidth) {
    const std::vector<float> mask = font.Mask(text, pixels, c.w, c.h);
    if (outlineWidth > 0) {
        // The grown mask includes the text's own area, so the soft edges of the fill blend into
        // the outline and not into transparency.
        const std::vector<float> grown = Grow(mask, c.w, c.h, outlineWidth);
        for (int i = 0; i < c.w * c.h; ++i)
            c.Blend(i % c.w, i / c.w, outline, grown[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < c.w * c.h; ++i)
        c.Blend(i % c.w, i / c.w, fill, mask[static_cast<std::size_t>(i)]);
}

constexpr Rgba kGold{1.0f, 0.78f, 0.2f, 1}, kInk{0.06f, 0.07f, 0.12f, 1}, kWhite{1, 1, 1, 1};

// A jerrycan: a rounded body with a handle cut out and a spout.
void Jerrycan(Canvas& c, Rgba body) {
    // Coordinates are on a 64-unit grid, scaled to the canvas width.
    const float s = c.w / 64.0f;
    c.Fill([&](float x, float y) { return RoundRect(x, y, 14 * s, 16 * s, 50 * s, 58 * s, 5 * s); },
           body);
    c.Fill([&](float x, float y) { return RoundRect(x, y, 36 * s, 6 * s, 44 * s, 18 * s, 2 * s); },
           body);
    // The handle opening is painted in a darker, opaque shade of the body; it is not a hole in the
    // alpha.
    c.Fill([&](float x, float y) { return RoundRect(x, y, 20 * s, 22 * s, 32 * s, 28 * s, 2 * s); },
           Rgba{body.r * 0.55f, body.g * 0.55f, body.b * 0.55f, 1});
    // A highlight down the body's left side.
    c.Fill([&](float x, float y) { return RoundRect(x, y, 18 * s, 32 * s, 22 * s, 54 * s, 2 * s); },
           Rgba{1, 1, 1, 0.3f});
}

// A waving person: head and body in one colour, an outline so it reads on any road.
void Passenger(Canvas& c, Rgba body) {
    const float s = c.w / 64.0f;
    auto head = [&](float x, float y) { return Circle(x, y, 32 * s, 16 * s, 9 * s); };
    auto torso = [&](float x, float y) {
        return RoundRect(x, y, 20 * s, 28 * s, 44 * s, 60 * s, 9 * s);
    };
    // The joined figure grown by 2.5 units goes down first; taking the minimum before growing
    // avoids an ink line between head and torso.
    c.Fill([&](float x, float y) { return std::min(head(x, y), torso(x, y)) - 2.5f * s; }, kInk);
    c.Fill([&](float x, float y) { return std::min(head(x, y), torso(x, y)); }, body);
}

// A rounded button face: dark glass with a lighter rim.
void ButtonFace(Canvas& c, Rgba rim, Rgba face) {
    const float r = c.h * 0.25f;
    // The one-pixel margin leaves room for the soft edge inside the canvas.
    c.Fill([&](float x, float y) { return RoundRect(x, y, 1, 1, c.w - 1.0f, c.h - 1.0f, r); }, rim);
    // Three pixels further in with a radius three smaller keeps the corners concentric: at height
    // 96 both corner centres are at 25. The face is translucent, so the rim colour shows through
    // it.
    c.Fill([&](float x, float y) { return RoundRect(x, y, 4, 4, c.w - 4.0f, c.h - 4.0f, r - 3); },
           face);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_hudgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Collects the error instead of throwing; a folder that could not be made shows up as failed
    // saves.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    Font bold;
    if (!bold.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")) {
        std::fprintf(stderr,
                     "korvel_hudgen: DejaVu Sans Bold not found (install fonts-dejavu-core)\n");
        return 1;
    }
    int failures = 0;
    // A failed image is counted and the rest are still drawn, so one run names every file that
    // could not be written.
    auto save = [&](const Canvas& c, const char* name) {
        if (!c.Write(folder / (std::string(name) + ".png"))) {
            std::fprintf(stderr, "korvel_hudgen: cannot write %s.png\n", name);
            ++failures;
        }
    };
    const struct {
        const char* name;
        const char* text;
        int width;
        float pixels;
    } countdown[] = {{"countdown_three", "3", 192, 230},
                     {"countdown_two", "2", 192, 230},
                     {"countdown_one", "1", 192, 230},
                     {"countdown_go", "GO!", 460, 200}};
    for (const auto& d : countdown) {
        Canvas c(d.width, 256);
        // At 230 pixels the line leaves 13 above and below it on a height of 256, enough for the
        // outline of 10.
        DrawText(c, bold, d.text, d.pixels, kGold, kInk, 10);
        save(c, d.name);
    }
    {
        Canvas on(64, 64), off(64, 64), can(64, 64);
        Jerrycan(on, {0.92f, 0.3f, 0.18f, 1});
        Jerrycan(off, {0.35f, 0.37f, 0.42f, 0.85f});
        Jerrycan(can, {0.95f, 0.55f, 0.1f, 1});
        save(on, "fuel_on");
        save(off, "fuel_off");
        save(can, "jerrycan");
    }
    {
        Canvas blue(64, 64), green(64, 64);
        Passenger(blue, {0.25f, 0.55f, 1.0f, 1});
        Passenger(green, {0.3f, 0.85f, 0.4f, 1});
        save(blue, "passenger_blue");
        save(green, "passenger_green");
    }
    {
        Canvas button(192, 96), pedal(128, 160), round(128, 128);
        ButtonFace(button, {0.55f, 0.65f, 0.85f, 0.9f}, {0.08f, 0.11f, 0.2f, 0.78f});
        ButtonFace(pedal, {0.55f, 0.65f, 0.85f, 0.9f}, {0.08f, 0.11f, 0.2f, 0.6f});
        // The circles of radius 62 and 58 leave a rim of 4 pixels.
        round.Fill([&](float x, float y) { return Circle(x, y, 64, 64, 62); },
                   {0.55f, 0.65f, 0.85f, 0.9f});
        round.Fill([&](float x, float y) { return Circle(x, y, 64, 64, 58); },
                   {0.08f, 0.11f, 0.2f, 0.7f});
        save(button, "ui_button");
        save(pedal, "ui_pedal");
        save(round, "ui_round");
    }
    {
        // Large, so that stretched over a HUD panel its corners stay small.
        Canvas panel(512, 512);
        // Reaches the canvas border on purpose: the outermost pixel centres lie half a pixel
        // inside, so the straight sides have full coverage.
        panel.Fill([&](float x, float y) { return RoundRect(x, y, 0, 0, 512, 512, 22); },
                   {0.04f, 0.06f, 0.11f, 0.72f});
        save(panel, "ui_panel");
    }
    {
        // Arrows for the on-screen steering, a pedal mark for throttle and brake.
        Canvas left(96, 96), right(96, 96);
        // The right arrow is the left one mirrored: each x becomes 96 − x, as in 22 and 74.
        const std::vector<float> toLeft{22, 48, 70, 20, 70, 76}, toRight{74, 48, 26, 20, 26, 76};
        left.Fill([&](float x, float y) { return Polygon(x, y, toLeft) - 3; }, kInk);
        left.Fill([&](float x, float y) { return Polygon(x, y, toLeft); }, kWhite);
        right.Fill([&](float x, float y) { return Polygon(x, y, toRight) - 3; }, kInk);
        right.Fill([&](float x, float y) { return Polygon(x, y, toRight); }, kWhite);
        save(left, "ui_arrow_left");
        save(right, "ui_arrow_right");
    }
    {
        // The steering wheel of the wheel control set: a rim, three spokes and a hub, with a
        // gold mark at the top so its turn reads at a glance.
        Canvas wheel(256, 256);
        const Rgba rim{0.55f, 0.65f, 0.85f, 0.95f}, dark{0.08f, 0.11f, 0.2f, 0.85f};
        // The width counts to either side of the radius, so 110 with 14 covers 96 to 124, and the
        // outline of 3 ends at 127, just inside the canvas.
        auto ring = [&](float x, float y, float r, float width) {
            return std::abs(Circle(x, y, 128, 128, r)) - width;
        };
        // Angles run clockwise from straight up: 90 points right, 180 down. A spoke is 18 wide and
        // runs from the centre to 104, past the ring's inner edge at 96, so no gap shows.
        auto spoke = [&](float x, float y, float degrees) {
            const float a = degrees * 3.14159265f / 180.0f, ux = std::sin(a), uy = -std::cos(a);
            const float px = x - 128, py = y - 128;
            const float along = px * ux + py * uy, across = std::abs(px * uy - py * ux);
            return std::max({across - 9, -along, along - 104});
        };
        auto shape = [&](float x, float y) {
            return std::min({ring(x, y, 110, 14), spoke(x, y, 90), spoke(x, y, 270),
                             spoke(x, y, 180), Circle(x, y, 128, 128, 30)});
        };
        wheel.Fill([&](float x, float y) { return shape(x, y) - 3; }, kInk);
        wheel.Fill(shape, dark);
        // Narrower than the dark ring by 4 on each side, which leaves a dark border along both
        // edges.
        wheel.Fill([&](float x, float y) { return ring(x, y, 110, 10); }, rim);
        wheel.Fill([&](float x, float y) { return Circle(x, y, 128, 128, 22); }, rim);
        wheel.Fill([&](float x, float y) { return RoundRect(x, y, 120, 6, 136, 34, 4); }, kGold);
        save(wheel, "ui_wheel");
    }
    {
        // The speedometer: a dark dial with ticks over its 264-degree sweep, and its needle
        // (pointing up, turned about the image's centre).
        Canvas dial(192, 192), needle(192, 192);
        dial.Fill([&](float x, float y) { return Circle(x, y, 96, 96, 94); },
                  {0.55f, 0.65f, 0.85f, 0.9f});
        dial.Fill([&](float x, float y) { return Circle(x, y, 96, 96, 90); },
                  {0.04f, 0.06f, 0.11f, 0.8f});
        for (int i = 0; i <= 12; ++i) {
            // Thirteen ticks 22 degrees apart run from −132 through 0, straight up at i = 6, to
            // 132.
            const float a = (-132.0f + 22.0f * i) * 3.14159265f / 180.0f;
            const float ux = std::sin(a), uy = -std::cos(a);
            // Even ticks are long, from 68 to 86 pixels, and odd ones start at 76.
            const float inner = i % 2 == 0 ? 68.0f : 76.0f;
            // The maximum keeps only what is within the tick's width and between its two ends; the
            // last three ticks, from 88 degrees on, are red.
            dial.Fill(
                [&](float x, float y) {
                    const float px = x - 96, py = y - 96;
                    const float along = px * ux + py * uy, across = std::abs(px * uy - py * ux);
                    return std::max(
                        {across - (i % 2 == 0 ? 2.5f : 1.5f), inner - along, along - 86});
                },
                i > 9 ? Rgba{0.95f, 0.3f, 0.2f, 1} : kWhite);
        }
        // The tip is 78 pixels above the centre (96, 96) and the tail 12 below; moving the shape
        // off that centre would make the needle wobble when turned.
        needle.Fill(
            [&](float x, float y) {
                return Polygon(x, y, {92, 96, 96, 18, 100, 96, 96, 108});
            },
            {0.95f, 0.3f, 0.2f, 1});
        needle.Fill([&](float x, float y) { return Circle(x, y, 96, 96, 8); }, kGold);
        save(dial, "ui_dial");
        save(needle, "ui_needle");
    }
    {
        // The window icon: a gold disc with a dark car seen from the side.
        Canvas icon(64, 64);
        icon.Fill([&](float x, float y) { return Circle(x, y, 32, 32, 31); }, kGold);
        icon.Fill([&](float x, float y) { return RoundRect(x, y, 10, 30, 54, 42, 4); }, kInk);
        icon.Fill([&](float x, float y) { return RoundRect(x, y, 20, 21, 44, 33, 5); }, kInk);
        // The wheels are ink on an ink body and stand out only where they reach below it onto the
        // gold; the small gold hubs that follow mark their centres.
        icon.Fill(
            [&](float x, float y) {
                return std::min(Circle(x, y, 20, 43, 6), Circle(x, y, 44, 43, 6));
            },
            kInk);
        icon.Fill(
            [&](float x, float y) {
                return std::min(Circle(x, y, 20, 43, 2.5f), Circle(x, y, 44, 43, 2.5f));
            },
            kGold);
        save(icon, "korvel_icon");
    }
    return failures == 0 ? 0 : 1;
}
