/*
 * Turns a map of integers into checked text and back. Encoding builds the body first, because the
 * header carries its length and checksum. Decoding tests from the outside in: magic, header line,
 * version, length, checksum, and then the lines themselves, so the body is parsed only once its
 * bytes match the header.
 */
#include "engine/settings/settings_format.h"

#include <array>
#include <charconv>

namespace korvel::SettingsFormat {

namespace {

constexpr std::string_view kMagic = "korvel-settings ";
constexpr std::string_view kVersion = "1";

// Holds the effect of eight single-bit CRC steps for each byte value, computed at compile time.
// Value 128 shifts right seven times to 1; the eighth step drops that 1 and folds in the
// polynomial, so entry 128 is 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// '=', '%' and the newline are outside this set, so an encoded key cannot end early or run into
// the next line.
bool IsPlainKeyByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whole-token parses: the token must be exactly a number, nothing before or after.
template <typename T>
bool ParseDecimal(std::string_view token, T& value) {
    if (token.empty()) return false;
    // from_chars stops at the first foreign character without an error: 12x would give 12.
    // Comparing the end pointers rejects that, and ec reports a number too large for T.
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && end == token.data() + token.size();
}

// Exactly eight lowercase hex digits, as Encode writes them: a case change is a change.
bool ParseCrc(std::string_view token, std::uint32_t& value) {
    if (token.size() != 8) return false;
    value = 0;
    for (char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        // Each digit moves the earlier ones up four bits: 0000001f reaches 1, then 1 * 16 + 15 =
        // 31.
        value = (value << 4) | static_cast<std::uint32_t>(HexDigit(c));
    }
    return true;
}

// Cuts off the text before the first space: 1 120 0000001f returns 1 and leaves 120 0000001f.
// Without a space, the whole text is the token and rest becomes empty.
std::string_view NextToken(std::string_view& rest) {
    std::size_t space = rest.find(' ');
    std::string_view token = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return token;
}

// Returns an empty string on success, else the reason with a line number counted from 1. Entries
// read before a bad line stay in the map, so Decode clears them.
std::string DecodeBody(std::string_view body, Entries& entries) {
    std::size_t lineNumber = 0;
    while (!body.empty()) {
        ++lineNumber;
        std::size_t newline = body.find('\n');
        if (newline == std::string_view::npos)
            return "unterminated line " + std::to_string(lineNumber);
        std::string_view line = body.substr(0, newline);
        body.remove_prefix(newline + 1);

        std::size_t equals = line.find('=');
        std::string key;
        int value = 0;
        // The first '=' ends the key, since an encoded key contains none. The line =5 is valid and
        // holds the empty key.
        if (equals == std::string_view::npos || !DecodeKey(line.substr(0, equals), key) ||
            !ParseDecimal(line.substr(equals + 1), value))
            return "malformed line " + std::to_string(lineNumber);
        // emplace does not overwrite, so a repeated key shows up as a failed insert. Keys are
        // compared decoded: a and %61 collide.
        if (!entries.emplace(std::move(key), value).second)
            return "duplicate key on line " + std::to_string(lineNumber);
    }
    return {};
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EncodeKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(key.size());
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index before kHex. Byte
    // 0xE9 splits into 14 and 9 and becomes %E9.
    for (unsigned char c : key) {
        if (IsPlainKeyByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool DecodeKey(std::string_view encoded, std::string& key) {
    key.clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '%') {
            // Both digits must exist: for %4 the size is 2 and i + 2 is 2, so the escape is
            // refused before anything is read past the end.
            if (i + 2 >= encoded.size()) return false;
            int high = HexDigit(encoded[i + 1]);
            int low = HexDigit(encoded[i + 2]);
            if (high < 0 || low < 0) return false;
            key += static_cast<char>(high * 16 + low);
            // With the loop's own ++i this steps past all three characters of the escape.
            i += 2;
        } else if (IsPlainKeyByte(static_cast<unsigned char>(c))) {
            key += c;
        } else {
            return false;
        }
    }
    return true;
}

std::string Encode(const Entries& entries) {
    std::string body;
    for (const auto& [key, value] : entries) {
        body += EncodeKey(key);
        body += '=';
        body += std::to_string(value);
        body += '\n';
    }
    char crc[9];
    std::uint32_t sum = Crc32(body);
    static constexpr char kHex[] = "0123456789abcdef";
    // The shift runs from 28 down to 0, highest digit first, and keeps leading zeros, as ParseCrc
    // demands eight digits.
    for (int i = 0; i < 8; ++i) crc[i] = kHex[(sum >> (28 - 4 * i)) & 0xF];
    crc[8] = '\0';
    std::string text;
    // The header takes at most 48 bytes with a 20-digit length: 16 for the magic, 1 for the
    // version, 8 for the checksum, two spaces and a newline.
    text.reserve(body.size() + 48);
    text += kMagic;
    text += kVersion;
    text += ' ';
    text += std::to_string(body.size());
    text += ' ';
    text += crc;
    text += '\n';
    text += body;
    return text;
}

Decoded Decode(std::string_view text) {
    Decoded result;
    if (text.empty()) {
        result.error = "empty file";
        return result;
    }
    // A cut inside the magic text is a truncated file, not a foreign one.
    std::string_view start = text.substr(0, kMagic.size());
    if (start != kMagic.substr(0, start.size())) {
        result.error = "not a settings file";
        return result;
    }
    std::size_t newline = text.find('\n');
    if (start.size() < kMagic.size() || newline == std::string_view::npos) {
        result.error = "truncated header";
        return result;
    }
    std::string_view rest = text.substr(kMagic.size(), newline - kMagic.size());
    std::string_view body = text.substr(newline + 1);

    std::string_view version = NextToken(rest);
    // Checked before the other fields, so a format with a different header is reported as
    // unsupported and not as malformed.
    if (version != kVersion) {
        result.error = "unsupported format version '" + std::string(version) + "'";
        return result;
    }
    std::size_t length = 0;
    std::uint32_t crc = 0;
    // The operands of || run left to right, so the length token is taken before the checksum
    // token.
    if (!ParseDecimal(NextToken(rest), length) || !ParseCrc(NextToken(rest), crc) ||
        !rest.empty()) {
        result.error = "malformed header";
        return result;
    }
    if (body.size() < length) {
        result.error = "truncated (" + std::to_string(body.size()) + " of " +
                       std::to_string(length) + " bytes)";
        return result;
    }
    if (body.size() > length) {
        result.error = "unexpected data after the end";
        return result;
    }
    if (Crc32(body) != crc) {
        result.error = "checksum mismatch";
        return result;
    }
    result.error = DecodeBody(body, result.entries);
    if (!result.ok()) result.entries.clear();
    return result;
}

}  // namespace korvel::SettingsFormat
