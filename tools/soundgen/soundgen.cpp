// korvel_soundgen: writes the game's short sound effects as 16-bit mono WAV files, synthesised
// from the table below, into their folders (the sound library's "Sounds", the props' hit
// sounds "HitClips", the subway station's "Sounds/Station") under the resource folder given on
// the command line (assets/resources). Run by hand when a sound changes; the files it writes are
// kept in the repository.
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
    {"Sounds", "engine_loop_sport", 1.0, 150, 150, 0.4, true, 0.7},
    {"Sounds", "engine_loop_truck", 1.0, 70, 70, 0.45, true, 0.8},
    {"Sounds", "fuel_pickup", 0.45, 520, 260, 0.5, false, 0.4},
    {"Sounds", "checkpoint", 0.5, 988, 1480, 0.5, false, 0.25},
    {"Sounds", "tyre_squeal", 0.7, 1900, 1700, 0.25, false, 0.1, 0.5},
    {"Sounds", "menu_click", 0.05, 1600, 1200, 0.4, false, 0.0, 0.3},
};

// A looped tune: notes of equal length (semitones above A3, -1 a rest) over a soft bass.
struct TuneSpec {
    const char* folder;
    const char* name;
    double noteSeconds;
    std::vector<int> notes;
    double gain;
};

const TuneSpec kTunes[] = {
    {"Sounds",
     "music_menu",
     0.25,
     {0, 7, 12, 7, 3, 10, 15, 10, 5, 12, 17, 12, 7, 14, 19, 14},
     0.25},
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

std::vector<std::int16_t> Synthesise(const TuneSpec& t) {
    const auto perNote = static_cast<std::size_t>(std::lround(t.noteSeconds * kRate));
    std::vector<std::int16_t> out(perNote * t.notes.size());
    double phase = 0, bassPhase = 0;
    for (std::size_t n = 0; n < t.notes.size(); ++n) {
        const double hz = 220 * std::pow(2.0, t.notes[n] / 12.0);
        // The bass holds the first note of each group of four, an octave down.
        const double bassHz = 110 * std::pow(2.0, t.notes[n - n % 4] / 12.0);
        for (std::size_t i = 0; i < perNote; ++i) {
            const double k = static_cast<double>(i) / static_cast<double>(perNote);
            const double pluck =
                std::min(1.0, static_cast<double>(i) / (0.004 * kRate)) * std::exp(-4 * k);
            const double v =
                t.notes[n] < 0 ? 0 : pluck * (std::sin(phase) + 0.3 * std::sin(3 * phase));
            const double bass = 0.5 * std::sin(bassPhase);
            const double sample = t.gain * (v + bass) / 1.8;
            out[n * perNote + i] =
                static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767));
            phase += kTau * hz / kRate;
            bassPhase += kTau * bassHz / kRate;
        }
    }
    return out;
}

// The station's sounds are layered: each part is a tone glide, filtered noise or both, placed
// at a start time with its own attack and decay, and the parts of one sound are summed.
struct Part {
    double start;  // seconds into the sound
    double seconds;
    double startHz;  // tone; 0 for none
    double endHz;
    double gain;     // 0..1 peak of the tone
    double noise;    // 0..1 peak of the noise
    double smooth;   // noise low-pass, 0 (none) .. 0.999 (a rumble)
    double tremolo;  // Hz of a volume wobble; 0 for none
    bool sustain;    // hold the level to the end instead of decaying (loops, rumbles)
};

struct LayeredSound {
    const char* name;
    double seconds;
    std::vector<Part> parts;
};

const std::vector<LayeredSound>& StationSounds() {
    // Chimes in fourths, a voice-like buzz, sliding doors as swept noise, a rumbling train.
    static const std::vector<LayeredSound> sounds = {
        {"chime_arriving",
         2.6,
         {{0.0, 1.2, 784, 784, 0.5, 0, 0, 0, false},
          {0.45, 1.2, 659, 659, 0.5, 0, 0, 0, false},
          {0.9, 1.6, 523, 523, 0.5, 0, 0, 0, false}}},
        {"announcement",
         4.0,
         {{0.0, 0.8, 659, 659, 0.45, 0, 0, 0, false},
          {0.35, 0.9, 523, 523, 0.45, 0, 0, 0, false},
          {1.2, 2.6, 170, 150, 0.25, 0.05, 0.6, 5.5, true}}},
        {"station_ambient", 4.0, {{0.0, 4.0, 55, 55, 0.08, 0.12, 0.995, 0, true}}},
        {"train_leaving",
         4.0,
         {{0.0, 0.5, 880, 880, 0.35, 0, 0, 0, false},
          {0.6, 0.5, 880, 880, 0.35, 0, 0, 0, false},
          {1.0, 3.0, 45, 90, 0.2, 0.5, 0.99, 0, true}}},
        {"door_slide_open",
         1.2,
         {{0.0, 1.2, 0, 0, 0, 0.6, 0.9, 0, false}, {0.0, 0.15, 1200, 600, 0.2, 0, 0, 0, false}}},
        {"door_slide_close",
         1.2,
         {{0.0, 1.0, 0, 0, 0, 0.6, 0.9, 0, false}, {1.0, 0.2, 140, 90, 0.6, 0.2, 0.5, 0, false}}},
        {"vending",
         1.6,
         {{0.0, 0.9, 120, 120, 0.25, 0.1, 0.8, 0, true},
          {0.9, 0.25, 180, 70, 0.7, 0.4, 0.6, 0, false}}},
        {"ticketing",
         0.8,
         {{0.0, 0.15, 1320, 1320, 0.4, 0, 0, 0, false},
          {0.25, 0.15, 1320, 1320, 0.4, 0, 0, 0, false},
          {0.45, 0.3, 0, 0, 0, 0.4, 0.7, 0, false}}},
        {"gate",
         0.6,
         {{0.0, 0.1, 900, 700, 0.4, 0.3, 0.3, 0, false}, {0.1, 0.5, 0, 0, 0, 0.4, 0.85, 0, false}}},
        {"service_door_open", 1.0, {{0.0, 1.0, 260, 420, 0.2, 0.1, 0.5, 11, false}}},
        {"service_door_close",
         0.7,
         {{0.0, 0.5, 420, 260, 0.2, 0.1, 0.5, 11, false},
          {0.5, 0.2, 110, 70, 0.7, 0.3, 0.6, 0, false}}},
    };
    return sounds;
}

std::vector<std::int16_t> Synthesise(const LayeredSound& s) {
    const auto frames = static_cast<std::size_t>(std::lround(s.seconds * kRate));
    std::vector<double> mix(frames, 0.0);
    std::uint32_t seed = 12345;
    for (const Part& p : s.parts) {
        const auto first = static_cast<std::size_t>(std::lround(p.start * kRate));
        const auto count = static_cast<std::size_t>(std::lround(p.seconds * kRate));
        double phase = 0, low = 0;
        for (std::size_t i = 0; i < count && first + i < frames; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(count);
            const double attack = std::min(1.0, static_cast<double>(i) / (0.01 * kRate));
            const double release = std::min(1.0, (1 - t) * p.seconds / 0.05);
            const double envelope = attack * (p.sustain ? release : std::pow(1 - t, 2));
            const double wobble =
                p.tremolo > 0 ? 0.6 + 0.4 * std::sin(kTau * p.tremolo * i / kRate) : 1.0;
            seed = seed * 1664525u + 1013904223u;
            const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
            low = p.smooth * low + (1 - p.smooth) * white;
            const double noise = low * (p.smooth > 0 ? 1 / std::sqrt(1 - p.smooth) : 1.0);
            const double hz = p.startHz + (p.endHz - p.startHz) * t;
            const double tone = p.startHz > 0 ? std::sin(phase) + 0.3 * std::sin(3 * phase) : 0.0;
            mix[first + i] += envelope * wobble * (p.gain * tone / 1.3 + p.noise * noise * 0.5);
            phase += kTau * hz / kRate;
        }
    }
    std::vector<std::int16_t> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767));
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
    // Each sound as a file in its folder; false (with a line) when one cannot be written.
    auto write = [&root](const char* folder, const char* name,
                         const std::vector<std::int16_t>& samples) {
        std::error_code ec;
        std::filesystem::create_directories(root / folder, ec);
        const std::filesystem::path file = root / folder / (std::string(name) + ".wav");
        if (WriteWav(file, samples)) return true;
        std::fprintf(stderr, "korvel_soundgen: cannot write %s\n", file.c_str());
        return false;
    };
    for (const SoundSpec& s : kSounds)
        if (!write(s.folder, s.name, Synthesise(s))) return 1;
    for (const TuneSpec& t : kTunes)
        if (!write(t.folder, t.name, Synthesise(t))) return 1;
    for (const LayeredSound& s : StationSounds())
        if (!write("Sounds/Station", s.name, Synthesise(s))) return 1;
    return 0;
}
