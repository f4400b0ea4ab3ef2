/*
 * Holds the volumes in file-level variables shared by the whole process, with a counter that goes
 * up on each accepted setting.
 */
#include "engine/audio/audio_mix.h"

#include <algorithm>
#include <cmath>

namespace korvel::AudioMix {

namespace {
float master = 1;
float buses[2] = {1, 1};
std::uint64_t changes = 0;

void Store(float& slot, float volume) {
    if (!std::isfinite(volume)) return;
    slot = std::clamp(volume, 0.0f, 1.0f);
    // Counts even when the clamped value equals the old one, so that also triggers a resend.
    ++changes;
}
}  // namespace

void SetMasterVolume(float volume) {
    Store(master, volume);
}
void SetBusVolume(AudioBus bus, float volume) {
    Store(buses[static_cast<int>(bus)], volume);
}
float masterVolume() {
    return master;
}
float busVolume(AudioBus bus) {
    return buses[static_cast<int>(bus)];
}
float Gain(AudioBus bus) {
    return master * busVolume(bus);
}
std::uint64_t version() {
    return changes;
}

}  // namespace korvel::AudioMix
