/*
 * Works out the folder for the user's data from three environment values. The rule itself takes
 * plain strings and reads no environment, while the process-level entry point gathers the
 * variables and asks the password database only when HOME is null or empty.
 */
#include "engine/settings/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace korvel {

namespace fs = std::filesystem;

namespace {
bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// The home folder from the password database, for processes started without HOME.
std::string HomeFromPasswordEntry() {
    // sysconf gives -1 when the system states no limit; the buffer then gets 16384 bytes.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}
}  // namespace

fs::path ResolveDataFolder(const char* korvelDataDir, const char* xdgDataHome, const char* home) {
    if (IsSet(korvelDataDir)) return fs::path(korvelDataDir);
    if (IsSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "korvel";
    if (IsSet(home)) return fs::path(home) / ".local" / "share" / "korvel";
    return {};
}

fs::path DefaultDataFolder() {
    const char* home = std::getenv("HOME");
    // Owns the characters that home may point to, so it must outlive the ResolveDataFolder call.
    std::string fallbackHome;
    if (!IsSet(home)) {
        fallbackHome = HomeFromPasswordEntry();
        home = fallbackHome.c_str();
    }
    return ResolveDataFolder(std::getenv("KORVEL_DATA_DIR"), std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace korvel
