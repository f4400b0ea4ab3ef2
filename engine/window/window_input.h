// The window's events as the engine's input: keys by name, mouse buttons and moves (y flipped
// to the engine's bottom-left origin), quitting, and the left stick of a game controller as
// the "Horizontal" and "Vertical" axes, its triggers as "Throttle" and "Brake", and its buttons
// as the keys of the same jobs. Pure, so tests feed it hand-made events.
#pragma once

#include <optional>
#include <string_view>

#include "engine/input/input.h"
#include "engine/window/window_event.h"

namespace korvel {

// Nothing for events the input service does not use (key repeats, text, unknown keys...).
std::optional<InputEvent> ToInputEvent(const WindowEvent& event, int windowHeight);
// The key a gamepad button stands for (SDL's button names: "b" brakes as Space, "y" is the
// camera key C, "x" resets with R, "start" pauses with Escape, "a" confirms with Return, the
// d-pad steers as the arrows); none for the others.
std::optional<Key> GamepadButtonKey(std::string_view button);

}  // namespace korvel
