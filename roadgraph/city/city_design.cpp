/*
 * Turns a city design between JSON and the CityDesign struct, checking each value it reads against
 * a type and range before it is stored. The file entry point loads text, the text one parses it,
 * and both end in ReadCityDesign, which runs Read over the document and then samples a height map
 * if one is named. The small readers throw a Refusal at the first fault, carrying the JSON path
 * built up on the way down, and ReadCityDesign turns it into the result's error string. Writing
 * mirrors the same keys, so a key added to one side has to be added to the other and to the list
 * of accepted keys.
 */
#include "roadgraph/city/city_design.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unordered_set>

#include "engine/render/image.h"
#include "engine/scene/scene_file.h"

namespace korvel {

namespace {

using Json = nlohmann::json;

// A fault found while reading; caught by ReadCityDesign, never leaves this file.
struct Refusal {
    // The path is slash-separated from the document root, such as /nodes/3/position; the source
    // name is put in front only when the refusal is caught.
    std::string path, reason;
};

// Does not return, so the readers can use a value straight after its check. The root's own path is
// the empty string, which is shown as "/".
[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw Refusal{path.empty() ? "/" : path, reason};
}

// With the root as an empty string, Key("", "nodes") gives /nodes, and Index on that with 3 gives
// /nodes/3. Passing "/" as the root would double the slash.
std::string Key(const std::string& path, const std::string& key) {
    return path + "/" + key;
}
std::string Index(const std::string& path, std::size_t i) {
    return path + "/" + std::to_string(i);
}

// Must run before any key of the object is looked up, since it is the check that the value is an
// object at all. Its key list is also what makes a misspelt optional key an error instead of a
// silent default. It does not check that required keys are there; the callers do that.
const Json& Object(const Json& j, const std::string& path,
                   std::initializer_list<const char*> keys) {
    if (!j.is_object()) Refuse(path, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            Refuse(Key(path, it.key()), "unknown key");
    return j;
}

// The size is checked before the caller loops over the entries, so the limit also bounds how many
// objects a list can create. An empty array passes; callers that need a minimum test for it
// themselves.
const Json& Array(const Json& j, const std::string& path, std::size_t maxSize) {
    if (!j.is_array()) Refuse(path, "expected an array");
    if (j.size() > maxSize) Refuse(path, "more than " + std::to_string(maxSize) + " entries");
    return j;
}

// The range is tested on the double, before narrowing, so a value too large for a float is refused
// instead of being converted. Both ends of the range are allowed.
float Number(const Json& j, const std::string& path, double lo, double hi) {
    if (!j.is_number()) Refuse(path, "expected a number");
    const double v = j.get<double>();
    // NaN compares false with both limits and would slip through the range test below, so it needs
    // its own check. It can arrive in a document that was built in memory instead of parsed from
    // text.
    if (!std::isfinite(v)) Refuse(path, "not a finite number");
    if (v < lo || v > hi)
        Refuse(path, "out of range " + std::to_string(lo) + " .. " + std::to_string(hi));
    return static_cast<float>(v);
}

// A number written with a fraction is refused even when it is whole: 2.0 is stored as floating
// point and fails the integer test. Callers pass limits that fit an int, which the final cast
// relies on.
int Integer(const Json& j, const std::string& path, long long lo, long long hi) {
    if (!j.is_number_integer()) Refuse(path, "expected an integer");
    const long long v = j.get<long long>();
    if (v < lo || v > hi)
        Refuse(path, "out of range " + std::to_string(lo) + " .. " + std::to_string(hi));
    return static_cast<int>(v);
}

bool Boolean(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Refuse(path, "expected true or false");
    return j.get<bool>();
}

std::string Text(const Json& j, const std::string& path) {
    if (!j.is_string()) Refuse(path, "expected a string");
    return j.get<std::string>();
}

// The limit applies to each axis in both directions. A fault names the axis by its index, so a bad
// z in /nodes/3/position is reported at /nodes/3/position/2.
Vector3 Point(const Json& j, const std::string& path, float limit = kMaxDesignCoordinate) {
    if (!j.is_array() || j.size() != 3) Refuse(path, "expected [x, y, z]");
    return {Number(j[0], Index(path, 0), -limit, limit),
            Number(j[1], Index(path, 1), -limit, limit),
            Number(j[2], Index(path, 2), -limit, limit)};
}

std::vector<std::string> Texts(const Json& j, const std::string& path, std::size_t maxSize) {
    Array(j, path, maxSize);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < j.size(); ++i) out.push_back(Text(j[i], Index(path, i)));
    return out;
}

// Reads the optional key into `out` with `read` when present.
template <typename T, typename F>
void Optional(const Json& j, const char* key, const std::string& path, T& out, F read) {
    // An absent key leaves `out` untouched, so whatever it held before is the default. A key that
    // is present with null is not absent: it goes to `read`, which refuses it as the wrong type.
    if (auto it = j.find(key); it != j.end()) out = read(*it, Key(path, key));
}

constexpr double kMaxSize = 100000;
// Heights are multiples of size.y, so with a size.y of 100 a sample of 1000 lies 100000 metres
// above the origin, the same figure as kMaxSize.
constexpr double kMaxInlineHeight = 1000;  // in terrain heights (size.y)

// Fills in only the keys that are present, on top of what `p` already holds; that is how a cell
// inherits the defaults. It does not look for unknown keys, because a cell carries others besides
// these, so the caller must have run Object first.
void ReadParameters(const Json& j, const std::string& path, CellParameters& p) {
    Optional(j, "buildingType", path, p.buildingType,
             [](const Json& v, const std::string& at) { return Integer(v, at, 0, 2); });
    auto size = [](const Json& v, const std::string& at) { return Number(v, at, 0, kMaxSize); };
    Optional(j, "growthRate", path, p.growthRate, size);
    Optional(j, "roadWidth", path, p.roadWidth, size);
    // The limits are those of a 32-bit signed integer, so negative seeds are accepted.
    Optional(j, "seedValue", path, p.seedValue, [](const Json& v, const std::string& at) {
        return Integer(v, at, -2147483647LL - 1, 2147483647LL);
    });
    auto degree = [](const Json& v, const std::string& at) { return Integer(v, at, 1, 200); };
    Optional(j, "minDegree", path, p.minDegree, degree);
    Optional(j, "maxDegree", path, p.maxDegree, degree);
    Optional(j, "minSegmentSize", path, p.minSegmentSize, size);
    Optional(j, "maxSegmentSize", path, p.maxSegmentSize, size);
    Optional(j, "snapSize", path, p.snapSize, size);
    Optional(j, "connectivity", path, p.connectivity,
             [](const Json& v, const std::string& at) { return Number(v, at, 0, 1); });
}

// A macro because the names are spliced into two different brace lists, one of them with extra
// keys. Keep it in step with ReadParameters and ParametersJson: a name missing here is refused as
// unknown, and one missing from ReadParameters is accepted but has no effect.
#define CELL_PARAMETER_KEYS                                                           \
    "buildingType", "growthRate", "roadWidth", "seedValue", "minDegree", "maxDegree", \
        "minSegmentSize", "maxSegmentSize", "snapSize", "connectivity"

// The order of the reads matters at the end: the inline heights are checked against both the
// height map name and the resolution, so those two must already be stored.
void ReadTerrain(const Json& j, const std::string& path, DesignTerrain& t) {
    Object(j, path,
           {"origin", "size", "resolution", "seed", "hillHeight", "hillScale", "plateau",
            "plateauHeight", "smoothBorder", "heightMap", "heights"});
    // The key being there is enough: an empty terrain object still counts as a terrain, with the
    // struct's defaults.
    t.present = true;
    Optional(j, "heightMap", path, t.heightMap, Text);
    Optional(j, "origin", path, t.origin,
             [](const Json& v, const std::string& at) { return Point(v, at); });
    // Point allows zero and negative numbers, which suit a position but not an extent, so the size
    // gets a further check on all three axes.
    if (auto it = j.find("size"); it != j.end()) {
        t.size = Point(*it, Key(path, "size"));
        if (t.size.x <= 0 || t.size.y <= 0 || t.size.z <= 0)
            Refuse(Key(path, "size"), "not positive");
    }
    // The lower limit of 2 keeps resolution - 1 at 1 or more, which ReadHeightMap divides by.
    Optional(j, "resolution", path, t.resolution, [](const Json& v, const std::string& at) {
        return Integer(v, at, 2, kMaxDesignTerrainResolution);
    });
    Optional(j, "seed", path, t.seed, [](const Json& v, const std::string& at) {
        return Integer(v, at, -2147483647LL - 1, 2147483647LL);
    });
    Optional(j, "hillHeight", path, t.hillHeight,
             [](const Json& v, const std::string& at) { return Number(v, at, 0, kMaxSize); });
    Optional(j, "hillScale", path, t.hillScale,
             [](const Json& v, const std::string& at) { return Number(v, at, 1, kMaxSize); });
    Optional(j, "plateauHeight", path, t.plateauHeight, [](const Json& v, const std::string& at) {
        return Number(v, at, -kMaxSize, kMaxSize);
    });
    Optional(j, "smoothBorder", path, t.smoothBorder,
             [](const Json& v, const std::string& at) { return Number(v, at, 0, 1000); });
    if (auto it = j.find("plateau"); it != j.end()) {
        const std::string at = Key(path, "plateau");
        if (!it->is_array() || it->size() != 4) Refuse(at, "expected [minX, minZ, maxX, maxZ]");
        for (std::size_t i = 0; i < 4; ++i)
            t.plateau[i] =
                Number((*it)[i], Index(at, i), -kMaxDesignCoordinate, kMaxDesignCoordinate);
    }
    if (auto it = j.find("heights"); it != j.end()) {
        const std::string at = Key(path, "heights");
        // An empty height map name counts as none, here and in ReadCityDesign, so it may stand
        // beside inline heights.
        if (!t.heightMap.empty()) Refuse(at, "both a height map and inline heights");
        const std::size_t n = static_cast<std::size_t>(t.resolution);
        Array(*it, at, kMaxInlineHeights);
        // The count must match exactly. With the default resolution of 129 that is 16641 samples,
        // so a file with inline heights for another size must also give its resolution.
        if (it->size() != n * n)
            Refuse(at, "expected " + std::to_string(n * n) + " samples (resolution squared)");
        t.mapHeights.reserve(n * n);
        for (std::size_t i = 0; i < it->size(); ++i)
            // An edited terrain may be dug below its origin or raised above its size.
            t.mapHeights.push_back(
                Number((*it)[i], Index(at, i), -kMaxInlineHeight, kMaxInlineHeight));
        // Marks the samples as belonging to the design itself. Samples read from an image leave
        // this false, and WriteCityDesign uses the difference to decide whether to write them out.
        t.inlineHeights = true;
    }
}

// Each key is optional and keeps the struct's default when absent. Prefab names are checked only
// for being strings, with at most 256 in a list; whether they can be loaded is not looked at here.
void ReadGeneration(const Json& j, const std::string& path, DesignGeneration& g) {
    Object(j, path,
           {"downtownPrefabs", "industrialPrefabs", "residentialPrefabs", "clutterPrefabs",
            "pathLightPrefab", "stopSignPrefab", "useStopSigns", "pathLightSpacing", "lotDeviance",
            "edgeOffset", "roadSegmentLength", "flattenAmount"});
    auto list = [](const Json& v, const std::string& at) { return Texts(v, at, 256); };
    Optional(j, "downtownPrefabs", path, g.downtownPrefabs, list);
    Optional(j, "industrialPrefabs", path, g.industrialPrefabs, list);
    Optional(j, "residentialPrefabs", path, g.residentialPrefabs, list);
    Optional(j, "clutterPrefabs", path, g.clutterPrefabs, list);
    Optional(j, "pathLightPrefab", path, g.pathLightPrefab, Text);
    Optional(j, "stopSignPrefab", path, g.stopSignPrefab, Text);
    Optional(j, "useStopSigns", path, g.useStopSigns, Boolean);
    Optional(j, "pathLightSpacing", path, g.pathLightSpacing,
             [](const Json& v, const std::string& at) { return Number(v, at, 1, kMaxSize); });
    Optional(j, "lotDeviance", path, g.lotDeviance,
             [](const Json& v, const std::string& at) { return Number(v, at, 0, 1); });
    Optional(j, "edgeOffset", path, g.edgeOffset,
             [](const Json& v, const std::string& at) { return Number(v, at, 0, 1000); });
    Optional(j, "roadSegmentLength", path, g.roadSegmentLength,
             [](const Json& v, const std::string& at) { return Integer(v, at, 0, 1000); });
    Optional(j, "flattenAmount", path, g.flattenAmount,
             [](const Json& v, const std::string& at) { return Integer(v, at, 0, 1000); });
}

// Works in dependency order: node names first, then the neighbours, roads and cells that refer to
// them, with the cell defaults read before the cells that copy them. The height map image is not
// opened here.
CityDesign Read(const Json& doc) {
    Object(doc, "",
           {"format", "version", "name", "nodes", "roads", "cellDefaults", "cells", "terrain",
            "generation", "nodeCount"});
    // The presence test has to come first, because the [] operator on a const JSON object requires
    // the key to exist.
    if (!doc.contains("format") || Text(doc["format"], "/format") != kCityDesignFormat)
        Refuse("/format", std::string("expected \"") + kCityDesignFormat + "\"");
    if (!doc.contains("version")) Refuse("/version", "missing");
    // Equal lower and upper limits make the range check an equality test on the version.
    Integer(doc["version"], "/version", kCityDesignVersion, kCityDesignVersion);
    CityDesign d;
    Optional(doc, "name", "", d.name, Text);
    Optional(doc, "nodeCount", "", d.nodeCount,
             [](const Json& v, const std::string& at) { return Integer(v, at, 0, 2147483647LL); });

    if (!doc.contains("nodes")) Refuse("/nodes", "missing");
    const Json& nodes = Array(doc["nodes"], "/nodes", kMaxDesignNodes);
    // Holds the names seen so far, and after the loop the complete set that `known` checks
    // references against.
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::string at = Index("/nodes", i);
        Object(nodes[i], at, {"name", "position", "neighbours"});
        DesignNode n;
        if (!nodes[i].contains("name")) Refuse(Key(at, "name"), "missing");
        n.name = Text(nodes[i]["name"], Key(at, "name"));
        if (n.name.empty()) Refuse(Key(at, "name"), "empty");
        // Roads, neighbours and cells refer to nodes by name alone, so a repeated name would make
        // them ambiguous.
        if (!names.insert(n.name).second) Refuse(Key(at, "name"), "duplicate node name " + n.name);
        if (!nodes[i].contains("position")) Refuse(Key(at, "position"), "missing");
        n.position = Point(nodes[i]["position"], Key(at, "position"));
        d.nodes.push_back(std::move(n));
    }
    auto known = [&](const Json& v, const std::string& at) {
        std::string name = Text(v, at);
        if (!names.count(name)) Refuse(at, "no node named " + name);
        return name;
    };
    // A second pass, because a node may list a neighbour that comes later in the file. Index i
    // fits both lists, since the first pass added exactly one design node per JSON node.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto it = nodes[i].find("neighbours");
        if (it == nodes[i].end()) continue;
        const std::string at = Key(Index("/nodes", i), "neighbours");
        Array(*it, at, kMaxDesignNodes);
        for (std::size_t k = 0; k < it->size(); ++k)
            d.nodes[i].neighbours.push_back(known((*it)[k], Index(at, k)));
    }

    if (doc.contains("roads")) {
        const Json& roads = Array(doc["roads"], "/roads", kMaxDesignRoads);
        std::set<std::pair<std::string, std::string>> seen;
        for (std::size_t i = 0; i < roads.size(); ++i) {
            const std::string at = Index("/roads", i);
            Object(roads[i], at, {"nodes", "width", "controlPoints"});
            DesignRoad r;
            const std::string ends = Key(at, "nodes");
            if (!roads[i].contains("nodes")) Refuse(ends, "missing");
            const Json& pair = roads[i]["nodes"];
            if (!pair.is_array() || pair.size() != 2) Refuse(ends, "expected two node names");
            r.a = known(pair[0], Index(ends, 0));
            r.b = known(pair[1], Index(ends, 1));
            if (r.a == r.b) Refuse(ends, "a road from a node to itself");
            // The pair is put in sorted order before it is stored, so a road from V1 to V0 is
            // caught as a repeat of one from V0 to V1. The road itself keeps the order of its ends
            // as written.
            if (!seen.insert(std::minmax(r.a, r.b)).second)
                Refuse(ends, "a second road between these nodes");
            Optional(roads[i], "width", at, r.width,
                     [](const Json& v, const std::string& w) { return Number(v, w, 0.5, 200); });
            if (auto it = roads[i].find("controlPoints"); it != roads[i].end()) {
                const std::string cp = Key(at, "controlPoints");
                Array(*it, cp, kMaxControlPoints);
                // The list may be left out for a straight road, but once given it needs at least
                // two points; an empty array is refused too.
                if (it->size() < 2) Refuse(cp, "fewer than two points");
                for (std::size_t k = 0; k < it->size(); ++k)
                    r.controlPoints.push_back(Point((*it)[k], Index(cp, k)));
            }
            d.roads.push_back(std::move(r));
        }
    }

    if (doc.contains("cellDefaults")) {
        Object(doc["cellDefaults"], "/cellDefaults", {CELL_PARAMETER_KEYS});
        ReadParameters(doc["cellDefaults"], "/cellDefaults", d.cellDefaults);
    }
    if (doc.contains("cells")) {
        const Json& cells = Array(doc["cells"], "/cells", kMaxDesignRoads);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string at = Index("/cells", i);
            Object(cells[i], at, {"nodes", "lotsUseRoadHeight", CELL_PARAMETER_KEYS});
            DesignCell c;
            // Copied before the cell's own keys are read, so they override the defaults one by
            // one. With a default roadWidth of 20 and a cell that sets only seedValue, the cell
            // keeps 20.
            c.parameters = d.cellDefaults;
            if (!cells[i].contains("nodes")) Refuse(Key(at, "nodes"), "missing");
            const Json& list = Array(cells[i]["nodes"], Key(at, "nodes"), kMaxDesignNodes);
            if (list.size() < 3) Refuse(Key(at, "nodes"), "fewer than three nodes");
            for (std::size_t k = 0; k < list.size(); ++k)
                c.nodes.push_back(known(list[k], Index(Key(at, "nodes"), k)));
            ReadParameters(cells[i], at, c.parameters);
            Optional(cells[i], "lotsUseRoadHeight", at, c.lotsUseRoadHeight, Boolean);
            d.cells.push_back(std::move(c));
        }
    }
    if (doc.contains("terrain")) ReadTerrain(doc["terrain"], "/terrain", d.terrain);
    if (doc.contains("generation")) ReadGeneration(doc["generation"], "/generation", d.generation);
    return d;
}

// The height map's samples, bilinearly resampled to the terrain's resolution.
void ReadHeightMap(DesignTerrain& t, const std::string& source) {
    const std::string at = "/terrain/heightMap";
    const std::filesystem::path name(t.heightMap);
    // Only a file in the design's own folder (or below it).
    if (name.is_absolute() || name.empty()) Refuse(at, "expected a file name beside the design");
    // Compares whole path components, so maps/../h.png is refused while a file called a..b.png is
    // not.
    for (const auto& part : name)
        if (part == "..") Refuse(at, "expected a file name beside the design");
    // The source is used as a path here, not just as a label for errors: with cities/a.json and
    // h.png the image is cities/h.png. A source without a folder leaves the name relative to the
    // working directory.
    const std::filesystem::path file = std::filesystem::path(source).parent_path() / name;
    const Image image = ReadImage(file.string());
    if (!image.IsValid()) Refuse(at, "cannot read the image " + file.string());
    const int n = t.resolution;
    t.mapHeights.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
    // Clamps to the image's edge, so the neighbour one past the last column or row reads the edge
    // pixel again. Only the red channel is used, which for a grey image is its brightness.
    auto grey = [&](int x, int y) {
        return image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1)).r;
    };
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            // Maps the first and last columns exactly onto the first and last pixels. For 3
            // columns over an image 4 pixels wide, column 1 gives 1 / 2 * 3 = 1.5, halfway between
            // pixels 1 and 2.
            const float fx = static_cast<float>(column) / static_cast<float>(n - 1) *
                             static_cast<float>(image.width - 1);
            // Image rows run top to bottom, terrain rows along +z: the bottom row is row 0.
            const float fy = (1 - static_cast<float>(row) / static_cast<float>(n - 1)) *
                             static_cast<float>(image.height - 1);
            // The coordinates are never negative, so the cast rounds down and the remainder is the
            // blend weight. At 1.5 the weight is 0.5, and pixels of 0.2 and 0.6 blend to 0.4.
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
            const float top = grey(x0, y0) + (grey(x0 + 1, y0) - grey(x0, y0)) * tx;
            const float bottom = grey(x0, y0 + 1) + (grey(x0 + 1, y0 + 1) - grey(x0, y0 + 1)) * tx;
            t.mapHeights[static_cast<std::size_t>(row) * static_cast<std::size_t>(n) +
                         static_cast<std::size_t>(column)] =
                std::clamp(top + (bottom - top) * ty, 0.0f, 1.0f);
        }
}

// The float as the shortest decimal that reads back as the same float, so a long list of
// samples stays short in the file and exact.
double ShortestFloat(float v) {
    // Going through text matters because JSON numbers are held as doubles: 0.1f widened directly
    // would be written as 0.10000000149011612, while this gives the double nearest to 0.1.
    // Narrowed again on reading, it is the same float.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// The x, y, z order is the one Point reads. Widening a float to a double is exact, so positions
// survive the round trip, only with more digits than ShortestFloat would give.
Json ToJson(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

// Writes all the parameters, including those equal to the defaults, so a written cell no longer
// depends on the cellDefaults block when it is read back.
Json ParametersJson(const CellParameters& p) {
    return {{"buildingType", p.buildingType},
            {"growthRate", p.growthRate},
            {"roadWidth", p.roadWidth},
            {"seedValue", p.seedValue},
            {"minDegree", p.minDegree},
            {"maxDegree", p.maxDegree},
            {"minSegmentSize", p.minSegmentSize},
            {"maxSegmentSize", p.maxSegmentSize},
            {"snapSize", p.snapSize},
            {"connectivity", p.connectivity}};
}

}  // namespace

// The result holds either a design or an error, never both: the design is moved in only after the
// last step that can refuse. The height map is read inside the try block because it reports its
// faults the same way. Only Refusal is caught; other exceptions pass through to the caller.
CityDesignResult ReadCityDesign(const Json& document, const std::string& source) {
    CityDesignResult result;
    try {
        CityDesign design = Read(document);
        if (!design.terrain.heightMap.empty()) ReadHeightMap(design.terrain, source);
        result.design = std::move(design);
    } catch (const Refusal& r) {
        result.error = source + ": " + r.path + ": " + r.reason;
    }
    return result;
}

// Comments in the JSON are accepted on this route. A syntax error has no place in the document
// tree, so it is reported at the root path, with the parser's message giving the position.
CityDesignResult ReadCityDesignText(const std::string& text, const std::string& source) {
    Json doc;
    try {
        doc = Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        // The reader's own words, without its "[json.exception....] " tag.
        std::string what = e.what();
        // Searching backwards from position 0 only is a test for a prefix. The tag ends at the
        // first "] ", and the 2 skips those two characters.
        if (what.rfind("[json.exception.", 0) == 0 && what.find("] ") != std::string::npos)
            what.erase(0, what.find("] ") + 2);
        return {std::nullopt, source + ": /: " + what};
    }
    return ReadCityDesign(doc, source);
}

// The file name is passed on as the source, so it both prefixes the errors and sets the folder in
// which a height map is looked for.
CityDesignResult ReadCityDesignFile(const std::string& file) {
    std::string text, error;
    if (!ReadTextFile(file, text, error)) return {std::nullopt, file + ": /: " + error};
    return ReadCityDesignText(text, file);
}

// Does no checking of its own: values outside the reader's limits are written as they are, and
// refused when the file is read again.
Json WriteCityDesign(const CityDesign& d) {
    Json doc = {{"format", kCityDesignFormat}, {"version", kCityDesignVersion}, {"name", d.name}};
    // A negative count stands for "not given". It is left out because the reader accepts only 0
    // and up, and its absence gives -1 again.
    if (d.nodeCount >= 0) doc["nodeCount"] = d.nodeCount;
    Json nodes = Json::array();
    for (const DesignNode& n : d.nodes) {
        Json node = {{"name", n.name}, {"position", ToJson(n.position)}};
        // Left out when empty, which reads back as the same empty list. The control points below
        // follow suit, and there it is required, since the reader refuses an empty array.
        if (!n.neighbours.empty()) node["neighbours"] = n.neighbours;
        nodes.push_back(std::move(node));
    }
    doc["nodes"] = std::move(nodes);
    Json roads = Json::array();
    for (const DesignRoad& r : d.roads) {
        Json road = {{"nodes", {r.a, r.b}}, {"width", r.width}};
        if (!r.controlPoints.empty()) {
            Json cp = Json::array();
            for (Vector3 p : r.controlPoints) cp.push_back(ToJson(p));
            road["controlPoints"] = std::move(cp);
        }
        roads.push_back(std::move(road));
    }
    doc["roads"] = std::move(roads);
    doc["cellDefaults"] = ParametersJson(d.cellDefaults);
    Json cells = Json::array();
    for (const DesignCell& c : d.cells) {
        Json cell = ParametersJson(c.parameters);
        cell["nodes"] = c.nodes;
        cell["lotsUseRoadHeight"] = c.lotsUseRoadHeight;
        cells.push_back(std::move(cell));
    }
    doc["cells"] = std::move(cells);
    // A design without a terrain gets no terrain key, because even an empty object would read back
    // as present.
    if (d.terrain.present) {
        const DesignTerrain& t = d.terrain;
        doc["terrain"] = {{"origin", ToJson(t.origin)},
                          {"size", ToJson(t.size)},
                          {"resolution", t.resolution},
                          {"seed", t.seed},
                          {"hillHeight", t.hillHeight},
                          {"hillScale", t.hillScale},
                          {"plateau", {t.plateau[0], t.plateau[1], t.plateau[2], t.plateau[3]}},
                          {"plateauHeight", t.plateauHeight},
                          {"smoothBorder", t.smoothBorder}};
        // Only the image's name is stored, not the samples taken from it, so the image must stay
        // beside the design file. The reader refuses a terrain with both a name and inline
        // heights, so code that sets inlineHeights has to clear heightMap.
        if (!t.heightMap.empty()) doc["terrain"]["heightMap"] = t.heightMap;
        if (t.inlineHeights) {
            Json heights = Json::array();
            for (float h : t.mapHeights) heights.push_back(ShortestFloat(h));
            doc["terrain"]["heights"] = std::move(heights);
        }
    }
    const DesignGeneration& g = d.generation;
    doc["generation"] = {{"downtownPrefabs", g.downtownPrefabs},
                         {"industrialPrefabs", g.industrialPrefabs},
                         {"residentialPrefabs", g.residentialPrefabs},
                         {"clutterPrefabs", g.clutterPrefabs},
                         {"pathLightPrefab", g.pathLightPrefab},
                         {"stopSignPrefab", g.stopSignPrefab},
                         {"useStopSigns", g.useStopSigns},
                         {"pathLightSpacing", g.pathLightSpacing},
                         {"lotDeviance", g.lotDeviance},
                         {"edgeOffset", g.edgeOffset},
                         {"roadSegmentLength", g.roadSegmentLength},
                         {"flattenAmount", g.flattenAmount}};
    return doc;
}

// Cells need no change because they refer to nodes by name. Calling it again with the negated
// offset moves the design back, up to float rounding.
void ShiftDesign(CityDesign& design, Vector3 offset) {
    for (DesignNode& n : design.nodes) n.position = n.position + offset;
    for (DesignRoad& r : design.roads)
        for (Vector3& p : r.controlPoints) p = p + offset;
    DesignTerrain& t = design.terrain;
    // The height samples are relative to the origin, so they move with it. With origin.y at 10,
    // size.y at 100 and a sample of 0.5, the ground is at 60; an offset of 5 in y makes it 65
    // without touching the sample.
    t.origin = t.origin + offset;
    // The plateau is stored as min x, min z, max x, max z, so the even entries take the x offset
    // and the odd ones the z offset. Its height is a world height, not relative to the origin, and
    // is moved separately.
    t.plateau[0] += offset.x, t.plateau[2] += offset.x;
    t.plateau[1] += offset.z, t.plateau[3] += offset.z;
    t.plateauHeight += offset.y;
}

// Compares sorted copies, so neither the starting node nor the direction round the block matters:
// V5, V4, V0, V1 finds a cell listed as V0, V1, V5, V4. Repeated names count, so the lists must
// also be equally long. The first match wins. The pointer leads into design.cells and is valid
// only while that vector is not changed; null means no entry, and the caller falls back to
// cellDefaults.
const DesignCell* FindDesignCell(const CityDesign& design, const std::vector<std::string>& names) {
    std::vector<std::string> key = names;
    std::sort(key.begin(), key.end());
    for (const DesignCell& c : design.cells) {
        std::vector<std::string> other = c.nodes;
        std::sort(other.begin(), other.end());
        if (other == key) return &c;
    }
    return nullptr;
}

}  // namespace korvel
