// Where the user's data lives on desktop: KORVEL_DATA_DIR when set, else the XDG data home
// ($XDG_DATA_HOME/korvel, else ~/.local/share/korvel). Used by the settings store.
#pragma once

#include <filesystem>

namespace korvel {

// The rule itself, from the variables' values (null or empty means unset). XDG_DATA_HOME is
// ignored unless absolute, as the XDG base-directory rules say. Empty when nothing applies.
std::filesystem::path ResolveDataFolder(const char* korvelDataDir, const char* xdgDataHome,
                                        const char* home);

// The rule applied to this process's environment (and the password entry when HOME is unset).
std::filesystem::path DefaultDataFolder();

}  // namespace korvel
