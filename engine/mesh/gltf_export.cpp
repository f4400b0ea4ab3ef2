/*
 * Turns a list of meshes into one self-contained glTF JSON string and saves it to disk.
 * GltfDocument walks the parts once; for each kept part a Writer appends vertex data and indices
 * to one shared byte buffer and records a view and an accessor per block. Accessor numbers go into
 * the mesh, the mesh number into its node and the node number into the scene. The finished buffer
 * is then base64-encoded into the document.
 */
#include "engine/mesh/gltf_export.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace korvel {

namespace {

using nlohmann::json;

constexpr int kFloat = 5126, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes become four 6-bit digits. Bytes missing at the end count as zero, and the
        // digits made only of them become '=': the single byte 0x4D gives "TQ==".
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// The buffer and its views and accessors, built part by part.
struct Writer {
    std::vector<std::uint8_t> buffer;
    json views = json::array(), accessors = json::array();

    template <typename T>
    void Put(T value) {
        // Bytes are copied in the host's order and glTF data is little-endian, so the output
        // relies on a little-endian host.
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        buffer.insert(buffer.end(), b, b + sizeof(T));
    }
    void Align() {
        while (buffer.size() % 4) buffer.push_back(0);
    }
    // A view of the bytes written since `start`, and an accessor over it.
    int Accessor(std::size_t start, int target, int componentType, int count, const char* type) {
        // start must be the buffer size taken just before the block was written, since the view
        // runs from there to the current end.
        views.push_back({{"buffer", 0},
                         {"byteOffset", start},
                         {"byteLength", buffer.size() - start},
                         {"target", target}});
        accessors.push_back({{"bufferView", views.size() - 1},
                             {"componentType", componentType},
                             {"count", count},
                             {"type", type}});
        return static_cast<int>(accessors.size() - 1);
    }
};

}  // namespace

std::string GltfDocument(const std::vector<GltfPart>& parts) {
    Writer w;
    json meshes = json::array(), nodes = json::array(), sceneNodes = json::array();
    for (const GltfPart& part : parts) {
        const Mesh& m = part.mesh;
        // Skipping comes before any write, so a rejected part leaves no bytes or indices behind. A
        // kept part has at least one vertex, since its triangle indices must name one.
        if (m.triangles.empty() || !m.IsValid()) continue;
        const int count = static_cast<int>(m.vertices.size());
        json attributes;

        std::size_t start = w.buffer.size();
        Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max()};
        Vector3 hi = -lo;
        for (const Vector3& v : m.vertices) {
            // The bounds are taken from the mirrored point: x from 1 to 3 in the mesh becomes -3
            // to -1 here.
            const Vector3 p{-v.x, v.y, v.z};
            w.Put(p.x), w.Put(p.y), w.Put(p.z);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        attributes["POSITION"] = w.Accessor(start, kArrayBuffer, kFloat, count, "VEC3");
        // glTF requires min and max on the position accessor, which is still the last one added at
        // this point.
        w.accessors.back()["min"] = {lo.x, lo.y, lo.z};
        w.accessors.back()["max"] = {hi.x, hi.y, hi.z};

        // IsValid does not look at normals, so their count is checked here; a mismatch leaves the
        // attribute out.
        if (m.normals.size() == m.vertices.size()) {
            start = w.buffer.size();
            for (const Vector3& n : m.normals) w.Put(-n.x), w.Put(n.y), w.Put(n.z);
            attributes["NORMAL"] = w.Accessor(start, kArrayBuffer, kFloat, count, "VEC3");
        }
        if (m.uv.size() == m.vertices.size()) {
            start = w.buffer.size();
            // glTF's texture origin is the top left, the engine's the bottom left.
            for (const Vector2& t : m.uv) w.Put(t.x), w.Put(1 - t.y);
            attributes["TEXCOORD_0"] = w.Accessor(start, kArrayBuffer, kFloat, count, "VEC2");
        }
        start = w.buffer.size();
        for (int i : m.triangles) w.Put(static_cast<std::uint32_t>(i));
        const int indices = w.Accessor(start, kElementArrayBuffer, kUnsignedInt,
                                       static_cast<int>(m.triangles.size()), "SCALAR");
        w.Align();

        meshes.push_back({{"name", part.name},
                          {"primitives", {{{"attributes", attributes}, {"indices", indices}}}}});
        nodes.push_back({{"name", part.name}, {"mesh", meshes.size() - 1}});
        sceneNodes.push_back(nodes.size() - 1);
    }
    json doc = {{"asset", {{"version", "2.0"}, {"generator", "korvel"}}},
                {"scene", 0},
                {"scenes", {{{"nodes", sceneNodes}}}},
                {"nodes", nodes},
                {"meshes", meshes}};
    if (!w.buffer.empty()) {
        doc["buffers"] = {{{"byteLength", w.buffer.size()},
                           {"uri", "data:application/octet-stream;base64," + Base64(w.buffer)}}};
        doc["bufferViews"] = w.views;
        doc["accessors"] = w.accessors;
    }
    // dump throws on strings that are not valid UTF-8, so part names must be UTF-8.
    return doc.dump();
}

bool WriteGltf(const std::string& path, const std::vector<GltfPart>& parts) {
    const std::string text = GltfDocument(parts);
    const std::string temporary = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, and the explicit flush brings
        // out write errors while they can still be reported.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::remove(temporary.c_str());
    return !ec;
}

}  // namespace korvel
