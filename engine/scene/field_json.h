// Field codecs for code that works on JSON itself (scene files, dumps, materials, codecs of
// structured values): the whole JSON library and a value-returning write.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/fields.h"

namespace korvel {

template <typename M>
Json FieldToJson(const M& v) {
    Json out;
    FieldCodec<M>::Write(v, out);
    return out;
}

}  // namespace korvel
