// Test helper for the crash test: saves increasing values under "BestScore" in the folder
// given as its argument, starting after the stored value, and writes each value to standard
// output once SetInt has returned, until it is killed. Exits 1 if a save reports an error.
#include <unistd.h>

#include <string>

#include "engine/core/log.h"
#include "engine/settings/settings_store.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    korvel::LogCapture log;
    korvel::SettingsStore::SetFolder(argv[1]);
    int value = korvel::SettingsStore::GetInt("BestScore");
    for (;;) {
        korvel::SettingsStore::SetInt("BestScore", ++value);
        if (log.Count(korvel::LogLevel::Error) > 0) return 1;
        // One write() of a short line, so the reader never sees half a number.
        std::string line = std::to_string(value) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
}
