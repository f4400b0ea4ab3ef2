// korvel_soundgen: writes the game's short sound effects as 16-bit mono WAV files, synthesised
// from the table below, into their folders (the sound library's "Sounds", the props' hit
// sounds "HitClips") under the resource folder given on the command line (assets/resources).
// Run by hand when a sound changes; the files it writes are kept in the repository.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// A tone that glides from startHz to endHz, with a short attack and a decay envelope, and
// optionally a share of low-passed noise (knocks and thuds). Loops keep a constant pitch over a
// whole number of cycles and no envelope, so they join up.
struct SoundSpec {
    const char* folder;
    const char* name;
    double seconds;
    double startHz;
    double endHz;
    double gain;  // 0..1 peak
    bool loop;
    double overtone;   // share of the second harmonic, 0..1
    double noise = 0;  // share of noise, 0..1
};

constexpr SoundSpec kSounds[] = {
    {"Sounds", "countdown_tick", 0.12, 880, 880, 0.6, false, 0.2},
    {"Sounds", "countdown_go", 0.6, 1320, 1320, 0.6, false, 0.3},
    {"Sounds", "pickup", 0.25, 660, 1320, 0.5, false, 0.1},
    {"Sounds", "engine_start", 0.8, 60, 140, 0.5, false, 0.6},
    {"Sounds", "engine_loop", 1.0, 110, 110, 0.4, true, 0.5},
    {"HitClips", "hit_thud", 0.25, 120, 45, 0.8, false, 0.3, 0.5},
    {"HitClips", "hit_knock", 0.15, 320, 170, 0.7, false, 0.2, 0.35},
    {"HitClips", "hit_crash", 0.4, 90, 40, 0.8, false, 0.4, 0.75},
};

// Deterministic white noise in [-1, 1] (a linear congruential generator), so the files come out
// the same on every run.
struct Noise {
    std::uint32_t state = 0x2545f491u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1;
    }
};

std::vector<std::int16_t> Synthesise(const SoundSpec& s) {
    const auto frames = static_cast<std::size_t>(std::lround(s.seconds * kRate));
    std::vector<std::int16_t> out(frames);
    double phase = 0;
    Noise noise;
    double rumble = 0;  // the noise after a one-pole low pass: a knock, not a hiss
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        const double hz = s.startHz + (s.endHz - s.startHz) * t;
        double envelope = 1;
        if (!s.loop) {
            const double attack = std::min(1.0, static_cast<double>(i) / (0.005 * kRate));
            envelope = attack * std::pow(1 - t, 2);
        }
        double v = (std::sin(phase) + s.overtone * std::sin(2 * phase)) / (1 + s.overtone);
        if (s.noise > 0) {
            rumble += 0.2 * (noise.Next() - rumble);
            v = (1 - s.noise) * v + s.noise * 2.5 * rumble;
        }
        const double sample = s.gain * envelope * v;
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767));
        phase += kTau * hz / kRate;
    }
    return out;
}

void Put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void Put32(std::ofstream& f, std::uint32_t v) {
    Put16(f, static_cast<std::uint16_t>(v & 0xffff));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);  // format chunk size
    Put16(f, 1);   // PCM
    Put16(f, 1);   // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);  // bytes per second
    Put16(f, 2);          // bytes per frame
    Put16(f, 16);         // bits per sample
    f.write("data", 4);
    Put32(f, bytes);
    for (std::int16_t s : samples) Put16(f, static_cast<std::uint16_t>(s));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_soundgen RESOURCE_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const SoundSpec& s : kSounds) {
        const std::filesystem::path folder = root / s.folder;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path file = folder / (std::string(s.name) + ".wav");
        if (!WriteWav(file, Synthesise(s))) {
            std::fprintf(stderr, "korvel_soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
