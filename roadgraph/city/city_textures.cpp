/*
 * Paints the textures pixel by pixel into square images. Asphalt lays a seeded grain that
 * RoadTexture then marks with FillColumns, while FacadeTexture layers wall, ribs, frame and glass
 * from a table of looks. Both kinds test pixel centres in tile coordinates, with v turned over so
 * that it grows upwards while image rows run down.
 */
#include "roadgraph/city/city_textures.h"

#include "roadgraph/city/city_random.h"

namespace korvel {

namespace {

const Color kMarking{0.93f, 0.93f, 0.88f, 1};

// Asphalt grey with a fine grain, the same on every run.
Image Asphalt(int size, int seed) {
    Image image = Image::Filled(size, size, {0.24f, 0.24f, 0.25f, 1});
    CityRandom random(seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // One draw serves all three channels, so the grain changes brightness and barely the
            // hue. The pixel order decides which draw lands where.
            const float grain = static_cast<float>(random.Range(-0.035, 0.035));
            image.Set(x, y, {0.24f + grain, 0.24f + grain, 0.25f + grain, 1});
        }
    return image;
}

// Paints the marking colour over a half-open rectangle of the tile. At 256 pixels, u from 0.035 to
// 0.065 covers columns 9 to 16.
void FillColumns(Image& image, float u0, float u1, float v0, float v1) {
    const int size = image.width;
    for (int y = 0; y < image.height; ++y) {
        const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
        if (v < v0 || v >= v1) continue;
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            if (u >= u0 && u < u1) image.Set(x, y, kMarking);
        }
    }
}

}  // namespace

Image RoadTexture(int size) {
    Image image = Asphalt(size, 11);
    FillColumns(image, 0.035f, 0.065f, 0, 1);  // edge lines
    FillColumns(image, 0.935f, 0.965f, 0, 1);
    // The dash fills 45 percent of the tile's length; the rest stays asphalt, so repeated tiles
    // show gaps.
    FillColumns(image, 0.49f, 0.51f, 0.1f, 0.55f);  // a dash of the centre line per tile
    return image;
}

// A different seed from the road's, so the two surfaces do not share one grain pattern.
Image JunctionTexture(int size) {
    return Asphalt(size, 12);
}

namespace {

struct FacadeLook {
    // glass is the colour at the window's lower edge, glassTop the one at its upper edge.
    Color wall, frame, glass, glassTop;
    float x0, x1, y0, y1;  // the window within the tile, 0..1 (y from the bottom)
};
const FacadeLook kFacadeLooks[3] = {
    // Downtown: concrete bands and wide dark glass.
    {{0.74f, 0.72f, 0.68f, 1},
     {0.3f, 0.31f, 0.33f, 1},
     {0.2f, 0.32f, 0.45f, 1},
     {0.45f, 0.6f, 0.75f, 1},
     0.06f,
     0.94f,
     0.22f,
     0.9f},
    // Industrial: ribbed sheet metal with a strip of small high windows.
    {{0.55f, 0.58f, 0.6f, 1},
     {0.4f, 0.42f, 0.44f, 1},
     {0.25f, 0.3f, 0.33f, 1},
     {0.45f, 0.5f, 0.55f, 1},
     0.15f,
     0.85f,
     0.7f,
     0.88f},
    // Residential: warm plaster and framed windows.
    {{0.86f, 0.74f, 0.6f, 1},
     {0.95f, 0.95f, 0.92f, 1},
     {0.28f, 0.38f, 0.5f, 1},
     {0.55f, 0.66f, 0.78f, 1},
     0.28f,
     0.72f,
     0.3f,
     0.82f}};

// Types outside 0 to 2 get the Downtown look, which keeps the table index in range.
const FacadeLook& LookOf(int buildingType) {
    return kFacadeLooks[buildingType >= 0 && buildingType <= 2 ? buildingType : 0];
}

}  // namespace

Color FacadeWallColor(int buildingType) {
    return LookOf(buildingType).wall;
}

Image FacadeTexture(int buildingType, int size) {
    const FacadeLook& look = LookOf(buildingType);
    Image image = Image::Filled(size, size, look.wall);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / s;
            const float v = 1 - (static_cast<float>(y) + 0.5f) / s;
            Color c = look.wall;
            // Two pixels in every eight, counted in pixels and not as a share of the tile: a size
            // of 128 gives 16 ribs, and a size that is a multiple of eight keeps their spacing
            // even across tiles.
            if (buildingType == 1 && x % 8 < 2) c = look.frame;  // ribs
            const float frame = 0.03f;
            // Later layers win: the frame covers the ribs over a rectangle 0.03 larger than the
            // window, and the glass then covers all but that rim.
            if (u >= look.x0 - frame && u < look.x1 + frame && v >= look.y0 - frame &&
                v < look.y1 + frame)
                c = look.frame;
            if (u >= look.x0 && u < look.x1 && v >= look.y0 && v < look.y1) {
                // Runs from 0 at the sill to 1 at the top. For Residential, v = 0.56 gives 0.5 and
                // a red of 0.415.
                const float t = (v - look.y0) / (look.y1 - look.y0);
                c = {look.glass.r + (look.glassTop.r - look.glass.r) * t,
                     look.glass.g + (look.glassTop.g - look.glass.g) * t,
                     look.glass.b + (look.glassTop.b - look.glass.b) * t, 1};
            }
            image.Set(x, y, c);
        }
    return image;
}

}  // namespace korvel
