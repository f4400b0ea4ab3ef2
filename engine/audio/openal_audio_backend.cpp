/*
 * Plays voices as OpenAL sources that share one uploaded buffer per clip. StartVoice finds or
 * creates the buffer, attaches it to a new source and returns an id through which the other calls
 * reach that source. Voices own their clip while buffers only watch theirs, so Advance can free a
 * buffer once no one holds the clip. OpenOpenAlBackend creates the device and context and hands
 * both to the backend, which releases them when destroyed.
 */
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/library_output.h"
#include "engine/core/log.h"

namespace korvel {
namespace {

// OpenAL: x right, y up, -z forward (right-handed); the engine: z forward (left-handed).
void ToAl(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenAlBackend final : public AudioBackend {
  public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    ~OpenAlBackend() override {
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, so
        // sources go first. The context is then released from being current before it is
        // destroyed, and the device is closed last, since it cannot close while it has contexts.
        MakeCurrent();
        for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
        voices_.clear();
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        buffers_.clear();
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view name() const override { return "openal"; }

    VoiceId StartVoice(const ClipRef& clip, const VoiceParams& params) override {
        if (!clip) return 0;
        MakeCurrent();
        // Fetched before a source is generated, so a refused clip leaves no source to clean up.
        ALuint buffer = BufferFor(clip);
        if (!buffer) return 0;
        // Discards an error left by earlier calls; otherwise the check below could blame
        // alGenSources for it.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("OpenAL has no free source for " + clip->name);
            return 0;
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // Set before playing starts, so the first mixed samples already have the right gain, pitch
        // and position.
        Apply(source, params);
        alSourcePlay(source);
        VoiceId id = nextId_++;
        // Skips 0 on wrap-around, because 0 is what a failed start returns.
        if (nextId_ == 0) nextId_ = 1;
        voices_[id] = Voice{source, clip};
        return id;
    }

    void SetVoice(VoiceId voice, const VoiceParams& params) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        MakeCurrent();
        Apply(it->second.source, params);
    }

    bool IsVoicePlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        MakeCurrent();
        // Stays at this value if the query fails, so the voice then counts as not playing.
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void StopVoice(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        MakeCurrent();
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
    }

    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override {
        MakeCurrent();
        ALfloat p[3];
        ToAl(position, p);
        alListenerfv(AL_POSITION, p);
        ALfloat orientation[6];
        // AL_ORIENTATION takes six floats, forward then up. The engine's forward (0, 0, 1) arrives
        // as (0, 0, -1).
        ToAl(forward, orientation);
        ToAl(up, orientation + 3);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void Advance(float) override {
        // OpenAL mixes on its own clock. Buffers of clips nobody holds any more are freed;
        // no voice uses them, since voices hold their clip.
        MakeCurrent();
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    struct Voice {
        ALuint source = 0;
        ClipRef clip;  // keeps the buffer's clip alive while it plays
    };
    struct Buffer {
        std::weak_ptr<const ClipSamples> clip;  // tells a reused address from the same clip
        ALuint buffer = 0;
    };

    void MakeCurrent() const {
        // The current context is shared by the whole process, so another backend may have replaced
        // it; each method that calls OpenAL goes through here first.
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // Returns the clip's buffer, uploading the samples on first use, or 0 when OpenAL refuses
    // them. The 0 is not cached, so the next start of that clip tries again.
    ALuint BufferFor(const ClipRef& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            // An expired entry belongs to a clip that is gone, so its samples are not this clip's
            // even though the address matches. No voice can be using it, since a voice would have
            // kept that clip alive.
            if (!it->second.clip.expired()) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer);
            buffers_.erase(it);
        }
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // OpenAL copies the data and wants its size in bytes: 1000 stereo frames are 2000 values,
        // so 4000 bytes.
        alBufferData(buffer, format, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)),
                     clip->sampleRate);
        // One check covers both generating and filling the buffer; deleting buffer name 0 is
        // allowed and does nothing.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Warning("OpenAL refused the samples of " + clip->name);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, buffer};
        return buffer;
    }

    // Shared by StartVoice and SetVoice, so a parameter added here takes effect both at the start
    // and on later updates.
    static void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, p.gain);
        alSourcef(source, AL_PITCH, p.pitch);
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        ALfloat position[3];
        ToAl(p.position, position);
        alSourcefv(source, AL_POSITION, position);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::map<VoiceId, Voice> voices_;
    std::map<const ClipSamples*, Buffer> buffers_;
    VoiceId nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(OpenAlOutput output, std::string* failure) {
    // Read by OpenAL Soft at its first use in the process; later opens keep that choice.
    if (output == OpenAlOutput::Null) setenv("ALSOFT_DRIVERS", "null", 1);
    auto fail = [failure](const char* why) {
        if (failure) *failure = why;
        return nullptr;
    };
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    {
        // Without a sound card ALSA and OpenAL Soft print a screenful of their own errors.
        LibraryOutputToLog quiet("OpenAL Soft");
        device = alcOpenDevice(nullptr);
        if (device) context = alcCreateContext(device, nullptr);
    }
    if (!device) return fail("OpenAL Soft could not open an output device");
    if (!context) {
        // No backend owns the device yet, so it has to be closed by hand on this path.
        alcCloseDevice(device);
        return fail("OpenAL Soft could not create a context");
    }
    alcMakeContextCurrent(context);
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace korvel
