/*
 * Keeps the screen settings and the last opened address in one process-wide state that the Screen
 * and Application functions read and write. Setters only store values; OpenURL alone acts, passing
 * an accepted address to the installed opener.
 */
#include "engine/core/application.h"

#include <cctype>

#include "engine/core/log.h"

namespace korvel {

namespace {
struct State {
    int width = 1280, height = 720;
    int sleepTimeout = -2;  // the system's own setting
    bool fullscreen = false;
    bool cursorLocked = false;
    std::string lastURL;
    std::function<bool(const std::string&)> opener;
};
// The state is built on first call, so it can be used during the start-up of other static objects.
State& S() {
    static State s;
    return s;
}

bool IsWebAddress(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    if (!scheme) return false;
    // The cast keeps UTF-8 bytes of 0x80 and above from turning negative where char is signed and
    // being refused as controls.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f)
            return false;  // no spaces, no controls
    return true;
}
}  // namespace

namespace Screen {
int width() {
    return S().width;
}
int height() {
    return S().height;
}
void SetSize(int w, int h) {
    if (w > 0 && h > 0) {
        S().width = w;
        S().height = h;
    }
}
int sleepTimeout() {
    return S().sleepTimeout;
}
void SetSleepTimeout(int seconds) {
    S().sleepTimeout = seconds;
}
bool fullscreen() {
    return S().fullscreen;
}
void SetFullscreen(bool on) {
    S().fullscreen = on;
}
bool cursorLocked() {
    return S().cursorLocked;
}
void SetCursorLocked(bool on) {
    S().cursorLocked = on;
}
}  // namespace Screen

namespace Application {
bool OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open \"" + std::string(url) + "\": not an http or https address");
        return false;
    }
    S().lastURL = std::string(url);
    // With no opener installed the address is only recorded, and the call reports success.
    return S().opener ? S().opener(S().lastURL) : true;
}
const std::string& lastOpenedURL() {
    return S().lastURL;
}
void SetURLOpener(std::function<bool(const std::string&)> opener) {
    S().opener = std::move(opener);
}
bool isMobilePlatform() {
    return false;
}
}  // namespace Application

}  // namespace korvel
