#include "engine/settings/settings_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

using namespace korvel;
using SettingsFormat::Decode;
using SettingsFormat::Encode;
using SettingsFormat::Entries;

namespace {

// Keys a caller could pass that would break a naive "key=value" line format.
const std::string kAwkwardKeys[] = {
    "BestScore",
    "",
    "a=b",
    "line\nbreak",
    "cr\rlf",
    "%41",
    "100%",
    " padded ",
    std::string("nul\0inside", 10),
    "\xC3\xBCnicode \xE2\x82\xAC",
    "\xFF\xFE",
    "Other\nBestScore=999",
};

Entries Sample() {
    return {{"BestScore", 42}, {"Rewards", -7}, {"a=b\nc", 3}, {"max", INT_MAX}, {"min", INT_MIN}};
}

}  // namespace

TEST(SettingsFormat, CrcMatchesTheStandardCheckValue) {
    EXPECT_EQ(SettingsFormat::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(SettingsFormat::Crc32(""), 0u);
}

TEST(SettingsFormat, EveryKeyAndExtremeValueRoundTrips) {
    Entries entries;
    int value = INT_MIN;
    for (const auto& key : kAwkwardKeys) entries[key] = value++;
    entries["top"] = INT_MAX;

    std::string text = Encode(entries);
    SettingsFormat::Decoded decoded = Decode(text);
    ASSERT_TRUE(decoded.ok()) << decoded.error << "\n" << text;
    EXPECT_EQ(decoded.entries, entries);
}

TEST(SettingsFormat, AKeyCannotForgeAnotherEntry) {
    std::string text = Encode({{"Other\nBestScore=999", 1}});
    // One header line and one entry line, whatever the key held.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    Entries entries = Decode(text).entries;
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("BestScore"), 0u);
}

TEST(SettingsFormat, EmptyStoreEncodesToAHeaderOnlyFileThatDecodes) {
    std::string text = Encode({});
    EXPECT_EQ(text, "korvel-settings 1 0 00000000\n");
    SettingsFormat::Decoded decoded = Decode(text);
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_TRUE(decoded.entries.empty());
}

TEST(SettingsFormat, EveryTruncationIsRefused) {
    const std::string text = Encode(Sample());
    for (std::size_t length = 0; length < text.size(); ++length) {
        SettingsFormat::Decoded decoded = Decode(std::string_view(text).substr(0, length));
        EXPECT_FALSE(decoded.ok()) << "cut at " << length;
        EXPECT_TRUE(decoded.entries.empty()) << "cut at " << length;
    }
}

TEST(SettingsFormat, EveryChangedByteIsRefused) {
    const std::string text = Encode(Sample());
    // Low bit, letter case, and high bit: a digit, a hex letter or a key byte changed each way.
    for (unsigned char mask : {0x01, 0x20, 0x80}) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::string tampered = text;
            tampered[i] = static_cast<char>(tampered[i] ^ mask);
            EXPECT_FALSE(Decode(tampered).ok()) << "byte " << i << " mask " << int(mask);
        }
    }
}

TEST(SettingsFormat, RefusalsSayWhy) {
    const std::string good = Encode({{"BestScore", 5}});
    std::string tampered = good;
    tampered.back() = 'X';  // replaces the final newline
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"BestScore=5\n", "not a settings file"},
        {"korvel-set", "truncated header"},
        {"korvel-settings 2 0 00000000\n", "unsupported format version '2'"},
        {"korvel-settings 1 zero 00000000\n", "malformed header"},
        {"korvel-settings 1 0 00000000 extra\n", "malformed header"},
        {"korvel-settings 1 0 0000000A\n", "malformed header"},
        {good.substr(0, good.size() - 3), "truncated"},
        {good + "Extra=1\n", "unexpected data after the end"},
        {tampered, "checksum mismatch"},
    };
    for (const auto& c : cases) {
        SettingsFormat::Decoded decoded = Decode(c.text);
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos)
            << "text: " << c.text << "\nerror: " << decoded.error;
    }
}

// A body with a valid checksum but content Encode never writes (an edited file whose
// header was recomputed) is still refused as a whole.
TEST(SettingsFormat, WellSummedButMalformedBodiesAreRefused) {
    const std::string bodies[] = {
        "BestScore\n",             // no value
        "BestScore=\n",            // empty value
        "BestScore=+5\n",          // sign Encode never writes
        "BestScore=2147483648\n",  // beyond 32 bits
        "BestScore=5 \n",          // trailing space
        "Best Score=5\n",          // raw byte that must be escaped
        "Best%2=5\n",              // short escape
        "Best%zz=5\n",             // bad escape
        "A=1\nA=2\n",              // duplicate key
        "A=1\nB=2",                // unterminated last line
    };
    for (const auto& body : bodies) {
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", SettingsFormat::Crc32(body));
        std::string text =
            "korvel-settings 1 " + std::to_string(body.size()) + " " + crc + "\n" + body;
        SettingsFormat::Decoded decoded = Decode(text);
        EXPECT_FALSE(decoded.ok()) << body;
        EXPECT_TRUE(decoded.entries.empty()) << body;
    }
}
