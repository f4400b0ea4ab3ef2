#include "engine/input/input_timeline.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace korvel {

InputTimeline InputTimeline::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

InputTimeline InputTimeline::Parse(const std::string& text, const std::string& source) {
    using nlohmann::json;
    json doc;
    try {
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw std::runtime_error(source + ": expected an object with an \"events\" list");
    InputTimeline t;
    const json& events = doc["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        std::string where = source + ": /events/" + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() ||
            e["frame"].get<long long>() < 0)
            throw std::runtime_error(where + "needs a \"frame\" of 0 or more");
        InputEvent ev;
        bool down = e.value("down", true);
        if (e.contains("key")) {
            auto key =
                e["key"].is_string() ? KeyFromName(e["key"].get<std::string>()) : std::nullopt;
            if (!key) throw std::runtime_error(where + "unknown key");
            ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.key = *key;
        } else if (e.contains("tap")) {
            if (!e["tap"].is_string())
                throw std::runtime_error(where + "\"tap\" needs a widget path");
            ev.type = InputEvent::Type::Tap;
            ev.widget = e["tap"].get<std::string>();
        } else if (e.contains("mouse")) {
            const json& m = e["mouse"];
            if (!m.is_array() || m.size() != 2 || !m[0].is_number() || !m[1].is_number())
                throw std::runtime_error(where + "\"mouse\" needs [x, y]");
            ev.position = {m[0].get<float>(), m[1].get<float>()};
            if (e.contains("button")) {
                if (!e["button"].is_number_integer())
                    throw std::runtime_error(where + "bad button");
                ev.button = e["button"].get<int>();
                ev.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            } else {
                ev.type = InputEvent::Type::MouseMove;
            }
        } else if (e.contains("axis")) {
            if (!e["axis"].is_string() || !e.contains("value") || !e["value"].is_number())
                throw std::runtime_error(where + "\"axis\" needs a name and a \"value\"");
            ev.type = InputEvent::Type::Axis;
            ev.axis = e["axis"].get<std::string>();
            ev.value = e["value"].get<float>();
        } else if (e.contains("wheel")) {
            if (!e["wheel"].is_number())
                throw std::runtime_error(where + "\"wheel\" needs a number of steps");
            ev.type = InputEvent::Type::Wheel;
            ev.value = e["wheel"].get<float>();
        } else if (e.value("quit", false)) {
            ev.type = InputEvent::Type::Quit;
        } else {
            throw std::runtime_error(where + "needs one of key, tap, mouse, axis, wheel, quit");
        }
        t.events_.emplace(e["frame"].get<long long>(), std::move(ev));
    }
    return t;
}

std::vector<InputEvent> InputTimeline::EventsAt(std::int64_t frame) const {
    std::vector<InputEvent> out;
    auto [lo, hi] = events_.equal_range(frame);
    for (auto it = lo; it != hi; ++it) out.push_back(it->second);
    return out;
}

std::int64_t InputTimeline::lastFrame() const {
    return events_.empty() ? -1 : events_.rbegin()->first;
}

}  // namespace korvel
