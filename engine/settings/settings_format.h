// The text form of the settings file: a header line with the format version, the body's
// length in bytes and its CRC-32, then one "key=value" line per entry. Keys are
// percent-encoded, so any key text round-trips and none can forge a line. Used by the store.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace korvel::SettingsFormat {

using Entries = std::map<std::string, int, std::less<>>;

struct Decoded {
    Entries entries;
    std::string error;  // why the text was refused; empty when it was read
    bool ok() const { return error.empty(); }
};

std::string Encode(const Entries& entries);
// Refuses the whole text on any fault (truncation, a changed byte, an unknown version),
// never a part of it.
Decoded Decode(std::string_view text);

// Letters, digits, '_', '-' and '.' stay as they are; every other byte becomes %XX.
std::string EncodeKey(std::string_view key);
// False for a raw byte outside that set or a malformed escape.
bool DecodeKey(std::string_view encoded, std::string& key);

// CRC-32 (IEEE 802.3, the zlib one) of the bytes.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace korvel::SettingsFormat
