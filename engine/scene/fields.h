// Field declarations: every component type declares its public fields and its operations once,
//
//   static void Describe(Fields<KorvelGame>& f) {
//       f.Field("timeToGameOver", &KorvelGame::timeToGameOver);
//       f.Field("maxSpeed", &VehicleController::settings, &VehicleSettings::maxSpeed);
//       f.Operation("Open", &KorvelGame::Open);
//   }
//
// and the same declaration loads them from scene files, writes them for --dump, copies
// references when an object is copied, and lets widgets call operations by name. A field may
// name a member path (a settings struct held as a member, then its field), so a group of
// settings is declared where it lives and keeps flat field names in files.
//
// Only the JSON forward declarations are included here: the value codecs live in fields.cpp,
// and the templates below reach a JSON value through the few functions of FieldJson. Code
// that builds or inspects JSON includes engine/scene/field_json.h.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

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

// The JSON operations the codec templates need (fields.cpp). Reads throw FieldError.
namespace FieldJson {
long long ReadInteger(const Json& j, long long min, long long max);
void WriteInteger(long long v, Json& out);
// A value name of `names` or an integer; without names, an integer only.
long long ReadEnum(const Json& j, std::span<const std::string_view> names);
void WriteEnum(long long v, std::span<const std::string_view> names, Json& out);
// A path or null: false for null.
bool ReadPath(const Json& j, std::string& path);
void WriteNull(Json& out);
void WriteString(const std::string& s, Json& out);
// A list: its length (throws when j is not a list) and its items.
std::size_t ListSize(const Json& j);
const Json& ListItem(const Json& j, std::size_t i);
void WriteEmptyList(Json& out);
Json& AppendListItem(Json& out);
}  // namespace FieldJson

template <typename M, typename = void>
struct FieldCodec;

// ---- plain values (fields.cpp) ----
// Vector2 [x, y], Vector3 [x, y, z], Color [r, g, b, a?], Rect [x, y, w, h], Quaternion as
// Euler degrees [x, y, z], a layer mask as a list of layer names (or numbers) or a bit set.
template <typename M>
struct ValueCodec {
    static void Read(M& v, const Json& j, const FieldReader& r);
    static void Write(const M& v, Json& out);
};
template <>
struct FieldCodec<bool> : ValueCodec<bool> {};
template <>
struct FieldCodec<float> : ValueCodec<float> {};
template <>
struct FieldCodec<double> : ValueCodec<double> {};
template <>
struct FieldCodec<std::string> : ValueCodec<std::string> {};
template <>
struct FieldCodec<Vector2> : ValueCodec<Vector2> {};
template <>
struct FieldCodec<Vector3> : ValueCodec<Vector3> {};
template <>
struct FieldCodec<Color> : ValueCodec<Color> {};
template <>
struct FieldCodec<Rect> : ValueCodec<Rect> {};
template <>
struct FieldCodec<Quaternion> : ValueCodec<Quaternion> {};
template <>
struct FieldCodec<LayerMask> : ValueCodec<LayerMask> {};
extern template struct ValueCodec<bool>;
extern template struct ValueCodec<float>;
extern template struct ValueCodec<double>;
extern template struct ValueCodec<std::string>;
extern template struct ValueCodec<Vector2>;
extern template struct ValueCodec<Vector3>;
extern template struct ValueCodec<Color>;
extern template struct ValueCodec<Rect>;
extern template struct ValueCodec<Quaternion>;
extern template struct ValueCodec<LayerMask>;

template <typename M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void Read(M& v, const Json& j, const FieldReader&) {
        constexpr long long top =
            std::numeric_limits<M>::max() > std::numeric_limits<long long>::max()
                ? std::numeric_limits<long long>::max()
                : static_cast<long long>(std::numeric_limits<M>::max());
        v = static_cast<M>(FieldJson::ReadInteger(j, std::numeric_limits<M>::min(), top));
    }
    static void Write(const M& v, Json& out) {
        FieldJson::WriteInteger(static_cast<long long>(v), out);
    }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::span<const std::string_view> Names() {
        if constexpr (HasEnumNames<E>::value)
            return EnumNames<E>::names;
        else
            return {};
    }
    static void Read(E& v, const Json& j, const FieldReader&) {
        v = static_cast<E>(FieldJson::ReadEnum(j, Names()));
    }
    static void Write(const E& v, Json& out) {
        FieldJson::WriteEnum(static_cast<long long>(v), Names(), out);
    }
};

// ---- references ----
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, const Json& j, const FieldReader& r) {
        std::string path;
        if (!FieldJson::ReadPath(j, path)) {
            v = nullptr;
            return;
        }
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
                if (!t)
                    throw FieldError("object \"" + path +
                                     "\" has no component of the required type");
                v = t;
            }
        }
    }
    static void Write(const Ref<T>& v, Json& out) {
        T* t = v.get();
        if (!t) return FieldJson::WriteNull(out);
        if constexpr (std::is_base_of_v<Asset, T>)
            FieldJson::WriteString(t->path().empty() ? t->name() : t->path(), out);
        else if constexpr (std::is_same_v<T, SceneObject>)
            FieldJson::WriteString(t->isTemplate() && !t->templatePath().empty()
                                       ? "template:" + t->templatePath()
                                       : t->path(),
                                   out);
        else
            FieldJson::WriteString(t->object().path(), out);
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
        const std::size_t n = FieldJson::ListSize(j);
        List<X> out;
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            try {
                FieldCodec<X>::Read(out.at(i), FieldJson::ListItem(j, i), r);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        v = std::move(out);
    }
    static void Write(const List<X>& v, Json& out) {
        FieldJson::WriteEmptyList(out);
        for (const auto& x : v) FieldCodec<X>::Write(x, FieldJson::AppendListItem(out));
    }
    static void Remap(List<X>& v, const FieldRemap& map) {
        if constexpr (requires(X & x) { FieldCodec<X>::Remap(x, map); })
            for (auto& x : v) FieldCodec<X>::Remap(x, map);
    }
};

// "expected a number from 0 to 1000, not 1e+09" (fields.cpp).
std::string RangeMessage(double min, double max, double value);

// ---- declarations ----
struct FieldInfo {
    std::string name;
    // Reading checks the value's type and, when the declaration states one, its range.
    std::function<void(Component&, const Json&, const FieldReader&)> read;
    std::function<void(const Component&, Json& out)> write;
    std::function<void(Component&, const FieldRemap&)> remap;  // may be empty
};

struct OperationInfo {
    std::string name;
    // The argument is null for operations without one.
    std::function<void(Component&, const Json& argument)> call;
};

// The member at the end of a path of member pointers: o.*a.*b...
template <typename O, typename M, typename C, typename... Rest>
decltype(auto) FollowMembers(O& o, M C::*first, Rest... rest) {
    if constexpr (sizeof...(Rest) == 0)
        return (o.*first);
    else
        return FollowMembers(o.*first, rest...);
}

template <typename T>
class Fields {
  public:
    // A field of T, or of a member of T (a path of member pointers starting at T).
    template <typename M, typename... Rest>
    Fields& Field(const char* name, M T::*first, Rest... rest) {
        using V = std::remove_cvref_t<decltype(FollowMembers(std::declval<T&>(), first, rest...))>;
        FieldInfo f;
        f.name = name;
        f.read = [=](Component& c, const Json& j, const FieldReader& r) {
            FieldCodec<V>::Read(FollowMembers(static_cast<T&>(c), first, rest...), j, r);
        };
        f.write = [=](const Component& c, Json& out) {
            FieldCodec<V>::Write(FollowMembers(static_cast<const T&>(c), first, rest...), out);
        };
        if constexpr (requires(V & m, const FieldRemap& map) { FieldCodec<V>::Remap(m, map); }) {
            f.remap = [=](Component& c, const FieldRemap& map) {
                FieldCodec<V>::Remap(FollowMembers(static_cast<T&>(c), first, rest...), map);
            };
        }
        lastNumber_ = nullptr;
        if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>)
            lastNumber_ = [=](const Component& c) {
                return static_cast<double>(FollowMembers(static_cast<const T&>(c), first, rest...));
            };
        fields.push_back(std::move(f));
        return *this;
    }

    // The range of the field declared last (a number): a file with a value outside it is
    // refused with the range in the message. Every count, size and spacing read from a file
    // states one, so no file can ask for a billion objects or a grid without end.
    //   f.Field("count", &Spawner::count).Range(0, 1000);
    Fields& Range(double min, double max) {
        FieldInfo& f = fields.back();
        auto read = std::move(f.read);
        auto number = lastNumber_;
        f.read = [read = std::move(read), number, min, max](Component& c, const Json& j,
                                                            const FieldReader& r) {
            read(c, j, r);
            if (!number) throw FieldError("a range is declared for a field that is not a number");
            const double v = number(c);
            if (!(v >= min && v <= max)) throw FieldError(RangeMessage(min, max, v));
        };
        return *this;
    }

    Fields& Operation(const char* name, void (T::*op)()) {
        operations.push_back(
            {name, [op](Component& c, const Json&) { (static_cast<T&>(c).*op)(); }});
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

  private:
    std::function<double(const Component&)>
        lastNumber_;  // the value of the last field, if a number
};

}  // namespace korvel
