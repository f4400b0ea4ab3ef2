// The OpenAL Soft backend: every voice is an OpenAL source playing the clip's buffer, which is
// uploaded once per clip. OpenAL's frame is right-handed, so z is mirrored on the way in.
//
// OpenAL Soft chooses its output driver once per process, at its first use, from ALSOFT_DRIVERS
// and the config files (ALSOFT_CONF among them). Null output must therefore be asked for by the
// first backend the process opens.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace korvel {

enum class OpenAlOutput {
    Default,  // what OpenAL Soft's configuration picks: the sound device, or a wave file
    Null,     // OpenAL Soft's null driver: mixes in real time, sends the sound nowhere
};

// Opens the output and a context on it; null when OpenAL Soft has no device to open, with the
// reason in `failure` when given. What the libraries print meanwhile goes to the log's sinks
// only, not to the console.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(OpenAlOutput output = OpenAlOutput::Default,
                                                std::string* failure = nullptr);

}  // namespace korvel
