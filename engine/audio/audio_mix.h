// The player's volume settings for the whole process: a master volume and one volume per bus
// (music, effects). Every source plays on one bus; its gain is its own volume times the master
// and its bus volume. The audio service picks up changes on its next update.
#pragma once

#include <cstdint>

namespace korvel {

enum class AudioBus { Effects = 0, Music = 1 };

namespace AudioMix {
// 0..1, limited to that range; values that are not finite are ignored. Default 1.
void SetMasterVolume(float volume);
void SetBusVolume(AudioBus bus, float volume);
float masterVolume();
float busVolume(AudioBus bus);
// The factor a source's volume is multiplied with on `bus`.
float Gain(AudioBus bus);
// Changes with every setting, so services know when to resend their sources' gains.
std::uint64_t version();
}  // namespace AudioMix

}  // namespace korvel
