// Field declarations: every component type declares its public fields and its operations once,
//
//   static void Describe(Fields<KorvelGame>& f) {
//       f.Field("timeToGameOver", &KorvelGame::timeToGameOver);
//       f.Operation("Open", &KorvelGame::Open);
//   }
//
// and the same declaration loads them from scene files, writes them for --dump, copies
// references when an object is copied, and lets widgets call operations by name.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/list.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/resources/asset.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace korvel {

using Json = nlohmann::json;

// Raised while reading a field; the scene loader adds the file and the JSON path.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading a reference needs: objects by path, assets by path and kind.
struct FieldReader {
    std::function<SceneObject*(const std::string& path)> findObject;
    std::function<Asset*(const std::string& path, const std::type_info& kind)> findAsset;
};

// Maps the identity of an original (object or component) to its copy, or null.
using FieldRemap = std::function<Registered*(Handle original)>;


template <typename M, typename = void>
struct FieldCodec;

// ---- plain values ----
template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, const FieldReader&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
};
template <typename M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void Read(M& v, const Json& j, const FieldReader&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer");
        auto x = j.get<long long>();
        if (x < static_cast<long long>(std::numeric_limits<M>::min()) ||
            x > static_cast<long long>(std::numeric_limits<M>::max()))
            throw FieldError("integer out of range");
        v = static_cast<M>(x);
    }
    static Json Write(const M& v) { return v; }
};
template <typename M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void Read(M& v, const Json& j, const FieldReader&) {
        if (!j.is_number()) throw FieldError("expected a number");
        v = j.get<M>();
    }
    static Json Write(const M& v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, const FieldReader&) {
        if (!j.is_string()) throw FieldError("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const Json& j, const FieldReader&) {
        if constexpr (HasEnumNames<E>::value) {
            if (j.is_string()) {
                const auto& names = EnumNames<E>::names;
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (names[i] == j.get<std::string>()) {
                        v = static_cast<E>(i);
                        return;
                    }
                throw FieldError("unknown value \"" + j.get<std::string>() + "\"");
            }
        }
        if (!j.is_number_integer()) throw FieldError("expected a value name or an integer");
        v = static_cast<E>(j.get<int>());
    }
    static Json Write(const E& v) {
        if constexpr (HasEnumNames<E>::value) {
            auto i = static_cast<std::size_t>(v);
            if (i < EnumNames<E>::names.size()) return std::string(EnumNames<E>::names[i]);
        }
        return static_cast<int>(v);
    }
};

// Fixed-size float tuples: Vector2 [x, y], Vector3 [x, y, z], Color [r, g, b, a?],
// Rect [x, y, w, h], Quaternion as Euler degrees [x, y, z].
void ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount);
template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& v, const Json& j, const FieldReader&) { ReadFloats(j, &v.x, 2, 2); }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& v, const Json& j, const FieldReader&) { ReadFloats(j, &v.x, 3, 3); }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
    static void Read(Color& v, const Json& j, const FieldReader&) {
        v.a = 1;
        ReadFloats(j, &v.r, 3, 4);
    }
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<Rect> {
    static void Read(Rect& v, const Json& j, const FieldReader&) { ReadFloats(j, &v.x, 4, 4); }
    static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};
template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& v, const Json& j, const FieldReader&) {
        Vector3 e;
        ReadFloats(j, &e.x, 3, 3);
        v = Quaternion::Euler(e);
    }
    static Json Write(const Quaternion& v) {
        Vector3 e = v.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};
// A layer mask: a list of layer names (or numbers), or an integer bit set.
template <>
struct FieldCodec<LayerMask> {
    static void Read(LayerMask& v, const Json& j, const FieldReader&);
    static Json Write(const LayerMask& v);
};

// ---- references ----
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, const Json& j, const FieldReader& r) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected a path or null");
        const std::string path = j.get<std::string>();
        if constexpr (std::is_base_of_v<Asset, T>) {
            Asset* a = r.findAsset(path, typeid(T));
            T* t = dynamic_cast<T*>(a);
            if (!t) throw FieldError("no resource \"" + path + "\" of the required kind");
            v = t;
        } else {
            SceneObject* o = r.findObject(path);
            if (!o) throw FieldError("no object at \"" + path + "\"");
            if constexpr (std::is_same_v<T, SceneObject>) {
                v = o;
            } else {
                T* t = o->GetComponent<T>();
                if (!t) throw FieldError("object \"" + path + "\" has no component of the required type");
                v = t;
            }
        }
    }
    static Json Write(const Ref<T>& v) {
        T* t = v.get();
        if (!t) return nullptr;
        if constexpr (std::is_base_of_v<Asset, T>)
            return t->path().empty() ? Json(t->name()) : Json(t->path());
        else if constexpr (std::is_same_v<T, SceneObject>)
            return t->isTemplate() && !t->templatePath().empty() ? "template:" + t->templatePath() : t->path();
        else
            return t->object().path();
    }
    static void Remap(Ref<T>& v, const FieldRemap& map) {
        if constexpr (!std::is_base_of_v<Asset, T>) {
            if (Registered* copy = map(v.handle())) v = dynamic_cast<T*>(copy);
        }
    }
};

// ---- lists ----
template <typename X>
struct FieldCodec<List<X>> {
    static void Read(List<X>& v, const Json& j, const FieldReader& r) {
        if (!j.is_array()) throw FieldError("expected a list");
        List<X> out;
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<X>::Read(out.at(i), j[i], r);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        v = std::move(out);
    }
    static Json Write(const List<X>& v) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(FieldCodec<X>::Write(x));
        return a;
    }
    static void Remap(List<X>& v, const FieldRemap& map) {
        if constexpr (requires(X& x) { FieldCodec<X>::Remap(x, map); })
            for (auto& x : v) FieldCodec<X>::Remap(x, map);
    }
};

// ---- declarations ----
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, const FieldReader&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(Component&, const FieldRemap&)> remap;  // may be empty
};

struct OperationInfo {
    std::string name;
    // The argument is null for operations without one.
    std::function<void(Component&, const Json& argument)> call;
};

template <typename T>
class Fields {
public:
    template <typename M>
    Fields& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const Json& j, const FieldReader& r) {
            FieldCodec<M>::Read(static_cast<T&>(c).*member, j, r);
        };
        f.write = [member](const Component& c) {
            return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
        };
        if constexpr (requires(M& m, const FieldRemap& map) { FieldCodec<M>::Remap(m, map); }) {
            f.remap = [member](Component& c, const FieldRemap& map) {
                FieldCodec<M>::Remap(static_cast<T&>(c).*member, map);
            };
        }
        fields.push_back(std::move(f));
        return *this;
    }

    Fields& Operation(const char* name, void (T::*op)()) {
        operations.push_back({name, [op](Component& c, const Json&) { (static_cast<T&>(c).*op)(); }});
        return *this;
    }
    template <typename A>
    Fields& Operation(const char* name, void (T::*op)(A)) {
        using Arg = std::decay_t<A>;
        operations.push_back({name, [op](Component& c, const Json& j) {
                                  Arg a{};
                                  FieldCodec<Arg>::Read(a, j, FieldReader{});
                                  (static_cast<T&>(c).*op)(a);
                              }});
        return *this;
    }

    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
};

}  // namespace korvel
