/*
 * Builds raw SDL events by hand and checks what TranslateSdlEvent makes of them, so no window or
 * device is needed. Each test sets the event type first, then the fields of the union member that
 * goes with it, and reads the optional result. An event the engine has no use for must come back
 * empty. Positions stay in the form SDL gives them; turning them to the game's origin is left to
 * ToInputEvent.
 */
#include "engine/window/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Sets the keycode but no scancode, so the names checked below have to come from the keycode.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlEvents, KeysAreNamedInLowerCase) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } cases[] = {{SDLK_a, "a"},
                 {SDLK_e, "e"},
                 {SDLK_ESCAPE, "escape"},
                 {SDLK_LCTRL, "left ctrl"},
                 {SDLK_RCTRL, "right ctrl"},
                 {SDLK_SPACE, "space"},
                 {SDLK_RETURN, "return"}};
    for (const Case& c : cases) {
        auto down = TranslateSdlEvent(Key(SDL_KEYDOWN, c.key));
        // Stops the test here, because reading through an empty optional below would be undefined.
        ASSERT_TRUE(down.has_value());
        EXPECT_EQ(down->type, WindowEventType::KeyDown);
        EXPECT_EQ(down->name, c.name);
    }
    auto up = TranslateSdlEvent(Key(SDL_KEYUP, SDLK_f, 0));
    EXPECT_EQ(up->type, WindowEventType::KeyUp);
    EXPECT_EQ(up->name, "f");
    // A repeat is still translated, with its flag set; dropping it is the job of ToInputEvent.
    EXPECT_TRUE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_w, 1))->repeat);
    EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_UNKNOWN)).has_value());
}

TEST(SdlEvents, MouseButtonsPositionAndWheel) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 15;
    e.button.y = 700;
    e.button.clicks = 2;
    auto down = TranslateSdlEvent(e);
    EXPECT_EQ(down->type, WindowEventType::MouseButtonDown);
    EXPECT_EQ(down->button, MouseButton::Right);
    EXPECT_EQ(down->position, Vector2(15, 700));
    EXPECT_EQ(down->clicks, 2);

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // A flipped wheel reports its values with the opposite sign, so -2 has to come out as 2. Only
    // the precise field is set, so the result can't depend on the whole-step one.
    w.wheel.preciseY = -2;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(TranslateSdlEvent(w)->motion, Vector2(0, 2));

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 3, m.motion.y = 4, m.motion.xrel = -1, m.motion.yrel = 2;
    auto move = TranslateSdlEvent(m);
    EXPECT_EQ(move->position, Vector2(3, 4));
    EXPECT_EQ(move->motion, Vector2(-1, 2));
}

TEST(SdlEvents, FingersKeepTheirIdAndTheirPlaceAsFractionsOfTheWindow) {
    SDL_Event e{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 5;
    // Touch places are fractions of the window and pass through unscaled: 0.25 stays 0.25,
    // whatever the window's size.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    auto move = TranslateSdlEvent(e);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, WindowEventType::FingerMove);
    EXPECT_EQ(move->finger, 5);
    EXPECT_EQ(move->position, Vector2(0.25f, 0.75f));
    e.type = SDL_FINGERDOWN;
    EXPECT_EQ(TranslateSdlEvent(e)->type, WindowEventType::FingerDown);
    e.type = SDL_FINGERUP;
    EXPECT_EQ(TranslateSdlEvent(e)->type, WindowEventType::FingerUp);
}

TEST(SdlEvents, ControllerButtonsAndAxes) {
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 3;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    auto button = TranslateSdlEvent(b);
    EXPECT_EQ(button->type, WindowEventType::ControllerButtonDown);
    EXPECT_EQ(button->name, "a");
    EXPECT_EQ(button->controller, 3);

    // The raw range is lopsided: dividing -32768 by 32767 gives about -1.00003, which the
    // comparison would reject, so the low end must land on -1. Half way, 16384 / 32767 is about
    // 0.50002.
    struct Case {
        Sint16 raw;
        float value;
    } cases[] = {{-32768, -1}, {32767, 1}, {0, 0}, {16384, 16384.0f / 32767}};
    for (const Case& c : cases) {
        SDL_Event a{};
        a.type = SDL_CONTROLLERAXISMOTION;
        a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        a.caxis.value = c.raw;
        auto axis = TranslateSdlEvent(a);
        EXPECT_EQ(axis->name, "leftx");
        EXPECT_FLOAT_EQ(axis->value, c.value);
    }
}

TEST(SdlEvents, QuitResizeAndIgnoredEvents) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(TranslateSdlEvent(q)->type, WindowEventType::Quit);
    SDL_Event r{};
    r.type = SDL_WINDOWEVENT;
    r.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    r.window.data1 = 800, r.window.data2 = 600;
    auto resized = TranslateSdlEvent(r);
    EXPECT_EQ(resized->type, WindowEventType::WindowResized);
    EXPECT_EQ(resized->width, 800);
    // Keeps the type and the 800 by 600 data, so only the window sub-event can tell a move from a
    // resize.
    r.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(TranslateSdlEvent(r).has_value());
    SDL_Event other{};
    other.type = SDL_CLIPBOARDUPDATE;
    EXPECT_FALSE(TranslateSdlEvent(other).has_value());
}

}  // namespace
}  // namespace korvel
