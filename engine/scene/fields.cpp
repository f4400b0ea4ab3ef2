/*
 * Converts JSON values to C++ field values and back for the codec templates, which see the JSON
 * type only as a forward declaration. ValueCodec's Read and Write pick a helper in the unnamed
 * namespace by overload, and the explicit instantiations at the end supply the bodies that the
 * header declares extern. Integers, enums, paths and lists go through the FieldJson functions
 * instead. The value readers test the JSON type before converting, so a mismatch surfaces as a
 * FieldError rather than a library exception.
 */
#include <cmath>
#include <limits>

#include "engine/core/layers.h"
#include "engine/scene/field_json.h"
#include "engine/scene/json_reader.h"

namespace korvel {

// Whole numbers below 1e15 are turned into integers first, so a limit of 1000 prints as "1000" and
// not "1000.0". NaN and infinities fail those tests and are described in words, because JSON has
// no notation for them and dump() would print null.
std::string RangeMessage(double min, double max, double value) {
    Json lo = min, hi = max, v = value;
    if (min == std::floor(min) && std::abs(min) < 1e15) lo = static_cast<long long>(min);
    if (max == std::floor(max) && std::abs(max) < 1e15) hi = static_cast<long long>(max);
    if (value == std::floor(value) && std::abs(value) < 1e15) v = static_cast<long long>(value);
    return "expected a number from " + lo.dump() + " to " + hi.dump() + ", not " +
           (std::isfinite(value) ? v.dump()
                                 : std::string(std::isnan(value) ? "nan" : "a number too large"));
}

namespace FieldJson {

long long ReadInteger(const Json& j, long long min, long long max) {
    const std::string range =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // The test needs an integer JSON value, so 3.0 is refused although it is whole. It also runs
    // before get, so an unsigned number above the signed range cannot wrap to a negative one.
    if (!JsonIntegerIn(j, min, max)) throw FieldError(range + ", not " + j.dump());
    return j.get<long long>();
}

void WriteInteger(long long v, Json& out) {
    out = v;
}

// A name stands for its position in the list: with names A, B, C the string "B" gives 1, and the
// number 3 is refused. The list must therefore follow the enum's values in order, starting at 0.
long long ReadEnum(const Json& j, std::span<const std::string_view> names) {
    if (names.empty())
        return ReadInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    std::string choices;
    for (std::size_t i = 0; i < names.size(); ++i)
        choices += (i ? ", " : "") + std::string(names[i]);
    choices = "expected one of " + choices + " (or 0 to " + std::to_string(names.size() - 1) + ")";
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<long long>(i);
        throw FieldError("unknown value \"" + s + "\": " + choices);
    }
    // Only the declared values: a number past them would leave a switch with no case.
    if (!JsonIntegerIn(j, 0, static_cast<long long>(names.size()) - 1))
        throw FieldError(choices + ", not " + j.dump());
    return j.get<long long>();
}

// A value without a name is written as its number. With an empty list that covers every value,
// which matches the integers ReadEnum takes in that case.
void WriteEnum(long long v, std::span<const std::string_view> names, Json& out) {
    if (v >= 0 && static_cast<std::size_t>(v) < names.size())
        out = std::string(names[static_cast<std::size_t>(v)]);
    else
        out = v;
}

// On null the path is left untouched and the result alone tells the caller to clear its reference.
// An empty string still counts as a path.
bool ReadPath(const Json& j, std::string& path) {
    if (j.is_null()) return false;
    if (!j.is_string()) throw FieldError("expected a path or null");
    path = j.get<std::string>();
    return true;
}

void WriteNull(Json& out) {
    out = nullptr;
}
void WriteString(const std::string& s, Json& out) {
    out = s;
}

std::size_t ListSize(const Json& j) {
    if (!j.is_array()) throw FieldError("expected a list");
    return j.size();
}

// There is no bounds check here, so i must stay below ListSize(j). The result refers into j and
// lives no longer than it does.
const Json& ListItem(const Json& j, std::size_t i) {
    return j[i];
}
void WriteEmptyList(Json& out) {
    out = Json::array();
}

// The null is a placeholder for the element's codec to overwrite. Fill it before appending again:
// the next push_back may move the array's storage and leave this reference dangling.
Json& AppendListItem(Json& out) {
    out.push_back(nullptr);
    return out.back();
}

}  // namespace FieldJson

namespace {

// Fixed-size float tuples.
void ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    // The length is checked before anything is written, which keeps the loop within maxCount
    // floats from out.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        throw FieldError("expected a list of " + std::to_string(minCount) +
                         (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                         " numbers");
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw FieldError("expected a list of numbers");
        out[i] = j[i].get<float>();
    }
}

void Read(bool& v, const Json& j) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    v = j.get<bool>();
}
template <typename F>
void ReadNumber(F& v, const Json& j) {
    // Integers count as numbers too, so a file may give 2 for a float field. Booleans do not.
    if (!j.is_number()) throw FieldError("expected a number");
    v = j.get<F>();
}
void Read(float& v, const Json& j) {
    ReadNumber(v, j);
}
void Read(double& v, const Json& j) {
    ReadNumber(v, j);
}
void Read(std::string& v, const Json& j) {
    if (!j.is_string()) throw FieldError("expected a string");
    v = j.get<std::string>();
}
void Read(Vector2& v, const Json& j) {
    ReadFloats(j, &v.x, 2, 2);
}
void Read(Vector3& v, const Json& j) {
    ReadFloats(j, &v.x, 3, 3);
}
void Read(Color& v, const Json& j) {
    // Alpha is set first because ReadFloats writes only as many values as the list holds: [1, 0,
    // 0] leaves a at 1, while a fourth number replaces it.
    v.a = 1;
    ReadFloats(j, &v.r, 3, 4);
}
void Read(Rect& v, const Json& j) {
    ReadFloats(j, &v.x, 4, 4);
}
void Read(Quaternion& v, const Json& j) {
    Vector3 e;
    ReadFloats(j, &e.x, 3, 3);
    v = Quaternion::Euler(e);
}
void Read(LayerMask& v, const Json& j) {
    if (j.is_number_integer()) {
        // A bit set of 32 layers; -1 is the usual way of writing "every layer".
        v.bits = static_cast<std::uint32_t>(FieldJson::ReadInteger(j, -1, 0xFFFFFFFFLL));
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of layer names or an integer");
    // Layers are gathered in a separate mask, so an unknown one throws with v still unchanged.
    LayerMask m;
    for (const Json& e : j) {
        // Indices and names may be mixed in one list. Anything else, such as 2.5 or 40, becomes -1
        // and is refused by the same test that checks the result of the name lookup.
        int layer = JsonIntegerIn(e, 0, 31) ? e.get<int>()
                    : e.is_string()         ? Layers::NameToLayer(e.get<std::string>())
                                            : -1;
        if (layer < 0 || layer > 31) throw FieldError("unknown layer " + e.dump());
        m = m | LayerMask::Of(layer);
    }
    v = m;
}

Json ToJson(bool v) {
    return v;
}
Json ToJson(float v) {
    // JSON cannot hold NaN or infinity, so null is written in their place.
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}
Json ToJson(double v) {
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}
Json ToJson(const std::string& v) {
    return v;
}
Json ToJson(const Vector2& v) {
    return Json::array({v.x, v.y});
}
Json ToJson(const Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}
Json ToJson(const Color& v) {
    return Json::array({v.r, v.g, v.b, v.a});
}
Json ToJson(const Rect& v) {
    return Json::array({v.x, v.y, v.width, v.height});
}
Json ToJson(const Quaternion& v) {
    Vector3 e = v.EulerAngles();
    return Json::array({e.x, e.y, e.z});
}
Json ToJson(const LayerMask& v) {
    Json a = Json::array();
    for (int i = 0; i < 32; ++i)
        if (v.Contains(i)) {
            // A layer without a name is written as its index, which the reader also takes, so its
            // bit is not lost from the output.
            const std::string& n = Layers::LayerToName(i);
            a.push_back(n.empty() ? Json(i) : Json(n));
        }
    return a;
}

}  // namespace

template <typename M>
void ValueCodec<M>::Read(M& v, const Json& j, const FieldReader&) {
    // The qualification is needed: a plain Read would find this member function and hide the
    // overloads above. Those overloads must also be declared before this point to be found.
    korvel::Read(v, j);
}
template <typename M>
void ValueCodec<M>::Write(const M& v, Json& out) {
    out = ToJson(v);
}

// Each line pairs with an extern template declaration in the header. A new value type needs both,
// or its users fail to link.
template struct ValueCodec<bool>;
template struct ValueCodec<float>;
template struct ValueCodec<double>;
template struct ValueCodec<std::string>;
template struct ValueCodec<Vector2>;
template struct ValueCodec<Vector3>;
template struct ValueCodec<Color>;
template struct ValueCodec<Rect>;
template struct ValueCodec<Quaternion>;
template struct ValueCodec<LayerMask>;

}  // namespace korvel
