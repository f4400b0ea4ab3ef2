/*
 * Checks the order in which the data folder is chosen, passing the three settings as arguments so
 * the real environment plays no part.
 */
#include "engine/settings/data_folder.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(DataFolder, OverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* korvelDataDir;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An empty string counts as unset, and a relative XDG path is skipped in favour of home. With
    // nothing usable the result is an empty path.
    const Case cases[] = {
        {"/data/k", "/xdg", "/home/u", "/data/k"},
        {"", "/xdg", "/home/u", "/xdg/korvel"},
        {nullptr, "/xdg", "/home/u", "/xdg/korvel"},
        {nullptr, "", "/home/u", "/home/u/.local/share/korvel"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/korvel"},
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // Null is printed as a word because streaming a null char pointer is undefined.
        EXPECT_EQ(ResolveDataFolder(c.korvelDataDir, c.xdgDataHome, c.home).string(), c.expected)
            << (c.korvelDataDir ? c.korvelDataDir : "null") << " | "
            << (c.xdgDataHome ? c.xdgDataHome : "null") << " | " << (c.home ? c.home : "null");
    }
}
