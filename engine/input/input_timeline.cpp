/*
 * Turns a JSON script into input events sorted by frame, refusing the whole script at the first
 * bad entry instead of skipping it. Load reads the file under a size limit and hands the text to
 * Parse, which checks the outer shape and has ReadEvent turn each entry into one event. Refusals
 * are runtime_errors that begin with the source and, for an entry, its place in the list. EventsAt
 * then looks up a single frame without consuming anything, so frames can be asked for again.
 */
#include "engine/input/input_timeline.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/bounded_read.h"
#include "engine/scene/json_reader.h"

namespace korvel {

namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::string& where, const std::string& reason) {
    throw std::runtime_error(where + reason);
}

// A missing key gives the fallback, but a present one must be a real boolean: "down": 1 is
// refused, not read as true.
bool Flag(const json& e, const char* key, bool fallback, const std::string& where) {
    if (!e.contains(key)) return fallback;
    if (!e[key].is_boolean())
        Refuse(where, "\"" + std::string(key) + "\" needs true or false, not " + e[key].dump());
    return e[key].get<bool>();
}

// The first kind found, in the order of the tests below, decides the event, and keys of other
// kinds are ignored: an entry with both "key" and "tap" is a key event. "down" is checked for
// every entry, even where its value has no use.
InputEvent ReadEvent(const json& e, const std::string& where) {
    InputEvent ev;
    const bool down = Flag(e, "down", true, where);
    if (e.contains("key")) {
        // A value that is not a string takes the same refusal as an unknown name.
        auto key = e["key"].is_string() ? KeyFromName(e["key"].get<std::string>()) : std::nullopt;
        if (!key) Refuse(where, "unknown key " + e["key"].dump());
        ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        ev.key = *key;
    } else if (e.contains("tap")) {
        if (!e["tap"].is_string()) Refuse(where, "\"tap\" needs a widget path");
        ev.type = InputEvent::Type::Tap;
        ev.widget = e["tap"].get<std::string>();
    } else if (e.contains("mouse")) {
        const json& m = e["mouse"];
        if (!m.is_array() || m.size() != 2 || !m[0].is_number() || !m[1].is_number())
            Refuse(where, "\"mouse\" needs [x, y]");
        ev.position = {m[0].get<float>(), m[1].get<float>()};
        // With a button and no "down" this is a press. Without a button it is a move whose motion
        // stays zero, so BeginFrame derives it from the change of position.
        if (e.contains("button")) {
            const json& b = e["button"];
            if (!JsonIntegerIn(b, 0, 7))
                Refuse(where, "\"button\" needs a mouse button number from 0 to 7");
            ev.button = b.get<int>();
            ev.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        } else {
            ev.type = InputEvent::Type::MouseMove;
        }
    } else if (e.contains("touch")) {
        // A finger: "down" true puts it on the screen, false lifts it; without "down" it moves.
        if (!JsonIntegerIn(e["touch"], 0, 9)) Refuse(where, "\"touch\" needs a finger from 0 to 9");
        // A missing "at" becomes a JSON null, which fails the array test below; the const
        // reference keeps the temporary alive.
        const json& at = e.contains("at") ? e["at"] : json();
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
            Refuse(where, "\"touch\" needs \"at\": [x, y]");
        ev.touch = e["touch"].get<int>();
        ev.position = {at[0].get<float>(), at[1].get<float>()};
        // The presence of "down" has to be tested first, because the flag defaults to true and
        // would turn each move into a new touch.
        ev.type = !e.contains("down") ? InputEvent::Type::TouchMove
                  : down              ? InputEvent::Type::TouchDown
                                      : InputEvent::Type::TouchUp;
    } else if (e.contains("axis")) {
        if (!e["axis"].is_string() || !e.contains("value") || !e["value"].is_number())
            Refuse(where, "\"axis\" needs a name and a \"value\"");
        ev.type = InputEvent::Type::Axis;
        ev.axis = e["axis"].get<std::string>();
        ev.value = e["value"].get<float>();
    } else if (e.contains("wheel")) {
        if (!e["wheel"].is_number()) Refuse(where, "\"wheel\" needs a number of steps");
        ev.type = InputEvent::Type::Wheel;
        ev.value = e["wheel"].get<float>();
    } else if (Flag(e, "quit", false, where)) {
        // Reached only with "quit": true; an entry with just "quit": false names no event and is
        // refused below.
        ev.type = InputEvent::Type::Quit;
    } else {
        Refuse(where, "needs one of key, tap, mouse, touch, axis, wheel, quit");
    }
    return ev;
}

}  // namespace

InputTimeline InputTimeline::Load(const std::filesystem::path& file) {
    std::string text, error;
    if (ReadBoundedFile(file, kMaxTimelineBytes, text, error) != BoundedRead::Read)
        throw std::runtime_error(file.string() + ": " + error);
    return Parse(text, file.string());
}

InputTimeline InputTimeline::Parse(const std::string& text, const std::string& source) {
    json doc;
    try {
        doc = ReadJson(text, 16);
    } catch (const JsonReadError& e) {
        throw std::runtime_error(source + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.reason);
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw std::runtime_error(source + ": expected an object with an \"events\" list");
    InputTimeline t;
    const json& events = doc["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        std::string where = source + ": /events/" + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("frame") ||
            !JsonIntegerIn(e["frame"], 0, kMaxTimelineFrame))
            Refuse(where, "needs a \"frame\" from 0 to " + std::to_string(kMaxTimelineFrame));
        // Entries need not be sorted by frame. The multimap keeps equal keys in insertion order,
        // so a press and a release listed for the same frame are played in that order.
        t.events_.emplace(e["frame"].get<long long>(), ReadEvent(e, where));
    }
    return t;
}

std::vector<InputEvent> InputTimeline::EventsAt(std::int64_t frame) const {
    std::vector<InputEvent> out;
    auto [lo, hi] = events_.equal_range(frame);
    for (auto it = lo; it != hi; ++it) out.push_back(it->second);
    return out;
}

// Frames start at 0, so -1 for an empty timeline means that any valid frame is already past the
// end.
std::int64_t InputTimeline::lastFrame() const {
    return events_.empty() ? -1 : events_.rbegin()->first;
}

}  // namespace korvel
