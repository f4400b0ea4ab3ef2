/*
 * Keeps the Window and the global Screen state in step and gathers a frame's input. CollectInput
 * first applies what the game asked of Screen, then polls, so a change made while handling events,
 * such as F11, reaches the window on the next call.
 */
#include "engine/window/window_system.h"

#include "engine/core/application.h"
#include "engine/window/window_input.h"

namespace korvel {

WindowSystem::WindowSystem(Window& window) : window_(&window) {
    Screen::SetSize(window.drawableWidth(), window.drawableHeight());
    Screen::SetFullscreen(window.fullscreen());
}

void WindowSystem::CollectInput(std::vector<InputEvent>& events) {
    // The flag forces the first call through, even if the timeout equals the member's initial
    // value.
    if (!sleepApplied_ || Screen::sleepTimeout() != sleepTimeout_) {
        sleepTimeout_ = Screen::sleepTimeout();
        sleepApplied_ = true;
        window_->SetScreenSaver(sleepTimeout_ != Screen::kNeverSleep);
    }
    if (Screen::fullscreen() != window_->fullscreen()) window_->SetFullscreen(Screen::fullscreen());
    if (Screen::cursorLocked() != window_->cursorLocked())
        window_->SetCursorLocked(Screen::cursorLocked());
    std::vector<WindowEvent> raw;
    window_->PollEvents(raw);
    // Window units, to match the pointer positions that ToInputEvent flips.
    const int height = window_->height();
    for (const WindowEvent& e : raw) {
        if (e.type == WindowEventType::WindowResized) Screen::SetSize(e.width, e.height);
        if (e.type == WindowEventType::KeyDown && e.name == "f11" && !e.repeat)
            Screen::SetFullscreen(!Screen::fullscreen());
        if (e.type == WindowEventType::MouseButtonUp && e.button == MouseButton::Left &&
            tapTarget_) {
            // Gets the position unflipped, from the top left. The Tap is queued before the MouseUp
            // of the same release.
            std::string widget = tapTarget_(e.position);
            if (!widget.empty()) {
                InputEvent tap;
                tap.type = InputEvent::Type::Tap;
                tap.widget = std::move(widget);
                events.push_back(std::move(tap));
            }
        }
        if (std::optional<InputEvent> in = ToInputEvent(e, height))
            events.push_back(std::move(*in));
    }
}

}  // namespace korvel
