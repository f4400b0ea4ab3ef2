// What the game asks of the device and the application: the screen size and sleep setting,
// opening a web address, the platform. Headless runs keep the values for tests to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvel {

namespace Screen {
inline constexpr int kNeverSleep = -1;
int width();
int height();
void SetSize(int width, int height);  // the window backend reports its size here
int sleepTimeout();
void SetSleepTimeout(int seconds);
// Desktop fullscreen, as the player wants it; the window backend follows on its next frame
// (and reports F11 switches back here). Headless runs keep the value.
bool fullscreen();
void SetFullscreen(bool on);
// The cursor hidden and held in the window, the mouse reporting only its motion (looking about
// on foot); the window backend follows on its next frame. Headless runs keep the value.
bool cursorLocked();
void SetCursorLocked(bool on);
}  // namespace Screen

namespace Application {
// Opens an http or https address in the browser; anything else is refused with a warning,
// so scene data cannot make the device run a local file or command. False when refused.
bool OpenURL(std::string_view url);
// The last address opened (tests), and the opener the window backend installs.
const std::string& lastOpenedURL();
void SetURLOpener(std::function<bool(const std::string&)> opener);
bool isMobilePlatform();
}  // namespace Application

}  // namespace korvel
