// Input timelines from any bytes: a refusal (std::runtime_error) or a timeline whose frames
// all lie in 0..kMaxTimelineFrame.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/input/input_timeline.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        InputTimeline t = InputTimeline::Parse(text, "fuzz.json");
        if (t.lastFrame() < -1 || t.lastFrame() > InputTimeline::kMaxTimelineFrame)
            __builtin_trap();
        (void)t.EventsAt(t.lastFrame());
    } catch (const std::runtime_error&) {
    }
    return 0;
}
