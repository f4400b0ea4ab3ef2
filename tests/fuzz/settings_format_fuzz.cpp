// The settings file's reader on any bytes: it refuses or reads, and what it reads is written
// back to the same entries (the format round-trips every key).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/settings/settings_format.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsFormat::Decoded d = SettingsFormat::Decode(text);
    if (!d.ok()) return 0;
    SettingsFormat::Decoded again = SettingsFormat::Decode(SettingsFormat::Encode(d.entries));
    if (!again.ok() || again.entries != d.entries) __builtin_trap();
    return 0;
}
