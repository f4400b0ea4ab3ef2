// korvel-city: writes a city design file from a seed and a few parameters, and optionally the
// city's generated textures.
//
//   korvel-city --out assets/cities/korvel.city.json [--seed 7] [--blocks 8] [--block-size 110]
//               [--downtown 0.45] [--industrial 0.15] [--hills 70]
//               [--textures assets/resources/TesmoResources]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/image.h"
#include "roadgraph/city/city_design_gen.h"
#include "roadgraph/city/city_textures.h"

namespace {

// Turns command-line options into city parameters, generates the design, writes it as JSON and, if
// a folder was given, adds the road, junction and facade images. Options left out keep the
// defaults of CityGenParameters; only the output file is required. The exit code is 2 for a bad
// command line, 1 for a failed write and 0 on success.
int Usage() {
    std::fprintf(stderr,
                 "usage: korvel-city --out FILE [--seed N] [--blocks N] [--block-size METRES]\n"
                 "                   [--downtown SHARE] [--industrial SHARE] [--hills METRES]\n"
                 "                   [--textures FOLDER]\n");
    return 2;
}

// Accepts the text only if strtod consumed all of it: "12m" stops early at the m, and an empty
// string leaves the end at the start.
bool Number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
    korvel::CityGenParameters p;
    std::string out, textures;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Each option takes a value, so a lone last argument such as "--help" also ends here.
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        double v = 0;
        if (option == "--out") {
            out = value;
        } else if (option == "--textures") {
            // The two text options are matched before the number check, which would otherwise
            // reject their paths.
            textures = value;
        } else if (!Number(value, v)) {
            std::fprintf(stderr, "korvel-city: %s needs a number, not \"%s\"\n", option.c_str(),
                         value);
            return 2;
        } else if (option == "--seed") {
            // The cast drops any fraction, so 7.9 becomes seed 7.
            p.seed = static_cast<int>(v);
        } else if (option == "--blocks") {
            p.blocksAcross = static_cast<int>(v);
        } else if (option == "--block-size") {
            p.blockSize = static_cast<float>(v);
        } else if (option == "--downtown") {
            p.downtown = static_cast<float>(v);
        } else if (option == "--industrial") {
            p.industrial = static_cast<float>(v);
        } else if (option == "--hills") {
            p.hillHeight = static_cast<float>(v);
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();
    const korvel::CityDesign design = korvel::GenerateCityDesign(p);
    // Opening truncates an existing file, so this comes after the design has been generated.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << korvel::WriteCityDesign(design).dump(1) << "\n";
    // One check covers both steps: a failed open leaves the stream in a failed state, and the
    // flush brings out late write errors.
    if (!file.flush()) {
        std::fprintf(stderr, "korvel-city: cannot write %s\n", out.c_str());
        return 1;
    }
    // The design file is already complete here and stays in place if an image fails.
    if (!textures.empty()) {
        if (!korvel::WritePng(textures + "/road_asphalt.png", korvel::RoadTexture()) ||
            !korvel::WritePng(textures + "/junction_asphalt.png", korvel::JunctionTexture()))
            return 1;
        for (int type = 0; type < 3; ++type)
            if (!korvel::WritePng(textures + "/" + korvel::kFacadeTextureFiles[type],
                                  korvel::FacadeTexture(type)))
                return 1;
    }
    std::printf("korvel-city: %s: %zu nodes, %zu roads, %zu blocks\n", out.c_str(),
                design.nodes.size(), design.roads.size(), design.cells.size());
    return 0;
}
