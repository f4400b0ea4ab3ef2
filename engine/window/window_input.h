// The window's events as the engine's input: keys by name, mouse buttons and moves (y flipped
// to the engine's bottom-left origin), quitting, and the left stick of a game controller as
// the "Horizontal" and "Vertical" axes. Pure, so tests feed it hand-made events.
#pragma once

#include <optional>

#include "engine/input/input.h"
#include "engine/window/window_event.h"

namespace korvel {

// Nothing for events the input service does not use (key repeats, text, unknown keys...).
std::optional<InputEvent> ToInputEvent(const WindowEvent& event, int windowHeight);

}  // namespace korvel
