#include "engine/scene/fields.h"

#include "engine/core/layers.h"
#include "engine/scene/scene_object.h"

namespace korvel {

void ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        throw FieldError("expected a list of " + std::to_string(minCount) +
                         (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw FieldError("expected a list of numbers");
        out[i] = j[i].get<float>();
    }
}

void FieldCodec<LayerMask>::Read(LayerMask& v, const Json& j, const FieldReader&) {
    if (j.is_number_integer()) {
        v.bits = static_cast<std::uint32_t>(j.get<long long>());
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of layer names or an integer");
    LayerMask m;
    for (const Json& e : j) {
        int layer = e.is_number_integer() ? e.get<int>() : e.is_string() ? Layers::NameToLayer(e.get<std::string>()) : -1;
        if (layer < 0 || layer > 31) throw FieldError("unknown layer " + e.dump());
        m = m | LayerMask::Of(layer);
    }
    v = m;
}

Json FieldCodec<LayerMask>::Write(const LayerMask& v) {
    Json a = Json::array();
    for (int i = 0; i < 32; ++i)
        if (v.Contains(i)) {
            const std::string& n = Layers::LayerToName(i);
            a.push_back(n.empty() ? Json(i) : Json(n));
        }
    return a;
}

}  // namespace korvel
