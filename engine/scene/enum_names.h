// Names of enumeration values for scene files and dumps. An enumeration declares its names once:
//   KORVEL_ENUM_NAMES(GameType, "None", "CollectedItem", "LimitedFuel", "Checkpoints")
// Values must run 0, 1, 2... in the order of the names. Use it inside namespace korvel.
#pragma once

#include <array>
#include <string_view>
#include <type_traits>

namespace korvel {

template <typename E>
struct EnumNames;  // specialised by KORVEL_ENUM_NAMES

template <typename E, typename = void>
struct HasEnumNames : std::false_type {};
template <typename E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

}  // namespace korvel

#define KORVEL_ENUM_NAMES(Enum, ...)                                                   \
    template <>                                                                        \
    struct EnumNames<Enum> {                                                           \
        static constexpr std::array<std::string_view, std::size({__VA_ARGS__})> names{ \
            __VA_ARGS__};                                                              \
    }
