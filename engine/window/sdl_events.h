// Translation of SDL's events into the engine's plain WindowEvent. Pure (no window needed), so
// the tests feed it hand-made SDL events. Used by the window's event pump.
#pragma once

#include <optional>
#include <string>

#include "engine/window/window_event.h"

union SDL_Event;

namespace korvel {

// The engine's event for an SDL event, or nothing for events it does not use. Controller
// hot-plug events carry the device index (added) or instance id (removed) in `controller`.
std::optional<WindowEvent> TranslateSdlEvent(const SDL_Event& event);

// SDL's name of a key code in lower case ("left ctrl"); empty for an unknown key.
std::string KeyName(int sdlKeycode);
// A controller axis value (-32768..32767) as -1..1.
float NormalizeAxis(int raw);

}  // namespace korvel
