// The id of a source in the audio service: a slot index and the generation of that slot, so an
// id kept after its source was destroyed is recognised as stale instead of reaching a new
// source. An audio-source component holds one; the null id (generation 0) names nothing.
#pragma once

#include <cstdint>

namespace korvel {

struct AudioSourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: the null id

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const AudioSourceId&) const = default;
};

}  // namespace korvel
