// Test helper for the crash and sharing tests: saves increasing values under a key (default
// "BestScore") in the folder given as its first argument, starting after the stored value, and
// writes each value to standard output once the save has returned, until it is killed. With
// "together" as third argument each value also goes to "<key>.Reward" as twice the value, in
// the same save, as a game's record and reward do. Exits 1 if a save reports an error.
#include <unistd.h>

#include <string>

#include "engine/core/log.h"
#include "engine/settings/settings_store.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) return 2;
    const std::string key = argc > 2 ? argv[2] : "BestScore";
    const bool together = argc > 3 && std::string(argv[3]) == "together";
    korvel::LogCapture log;
    korvel::SettingsStore::SetFolder(argv[1]);
    int value = korvel::SettingsStore::GetInt(key);
    for (;;) {
        ++value;
        bool saved;
        if (together) {
            korvel::SettingsStore::WriteTogether group;
            korvel::SettingsStore::SetInt(key, value);
            korvel::SettingsStore::SetInt(key + ".Reward", 2 * value);
            saved = group.Commit();
        } else {
            saved = korvel::SettingsStore::SetInt(key, value);
        }
        if (!saved || log.Count(korvel::LogLevel::Error) > 0) return 1;
        // One write() of a short line, so the reader never sees half a number.
        std::string line = std::to_string(value) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
}
