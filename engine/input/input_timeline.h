// A scripted input timeline (the korvel executable's --input file), played frame by frame:
//   {"events": [ {"frame": 10, "key": "w", "down": true},
//                {"frame": 90, "key": "w", "down": false},
//                {"frame": 20, "tap": "Canvas/Select/Start"},
//                {"frame": 30, "mouse": [640, 360], "button": 0, "down": true},
//                {"frame": 31, "mouse": [650, 360]},
//                {"frame": 40, "axis": "Horizontal", "value": 0.5},
//                {"frame": 45, "wheel": -1},
//                {"frame": 500, "quit": true} ]}
// Frames count from 0, the first frame of the run, up to kMaxTimelineFrame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace korvel {

class InputTimeline {
  public:
    static constexpr std::size_t kMaxTimelineBytes = 16u << 20;
    // About 19 days at 60 frames a second: a run of a timeline always ends.
    static constexpr std::int64_t kMaxTimelineFrame = 100'000'000;

    // Throws std::runtime_error with the file and the reason when the file is not valid.
    static InputTimeline Load(const std::filesystem::path& file);
    static InputTimeline Parse(const std::string& text, const std::string& source);

    std::vector<InputEvent> EventsAt(std::int64_t frame) const;
    std::int64_t lastFrame() const;

  private:
    std::multimap<std::int64_t, InputEvent> events_;
};

}  // namespace korvel
