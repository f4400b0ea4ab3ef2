/*
 * Translates between keys and their lower-case names through one table indexed by the Key value:
 * KeyFromName searches it, KeyName indexes it.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>

namespace korvel {

namespace {
// The order must match the Key enumeration. A surplus name does not compile, but a missing one
// leaves an empty entry at the end.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kNames{
    "a",           "b",        "c",         "d",      "e",         "f",          "g",
    "h",           "i",        "j",         "k",      "l",         "m",          "n",
    "o",           "p",        "q",         "r",      "s",         "t",          "u",
    "v",           "w",        "x",         "y",      "z",         "0",          "1",
    "2",           "3",        "4",         "5",      "6",         "7",          "8",
    "9",           "up",       "down",      "left",   "right",     "space",      "return",
    "escape",      "tab",      "backspace", "delete", "left ctrl", "right ctrl", "left shift",
    "right shift", "left alt", "right alt", "f1",     "f2",        "f3",         "f4",
    "f5",          "f6",       "f7",        "f8",     "f9",        "f10",        "f11",
    "f12"};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower;
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == lower) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    // Unsigned, so a negative value would become a huge index and one comparison covers both ends.
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace korvel
