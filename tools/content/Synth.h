// A small deterministic synthesiser for the game's cues and music: notes of a
// few instruments mixed into a mono buffer, written as 16-bit PCM WAV files.
// Only plain arithmetic is used (no libm calls), so every build and every run
// gives the same samples.
#pragma once

#include "content/ByteWriter.h"

#include <vector>

namespace content {

const int kSampleRate = 22050;

enum class Voice {
    Pluck,   // bright, quick decay: melodies, pops
    Bell,    // inharmonic partials, long ring: chimes, rewards
    Pad,     // slow swell: chords
    Bass,    // round low tone
    Kick,    // falling thump
    Hat,     // short noise tick
    Whoosh,  // noise swell
    Slide,   // a tone gliding from its note to `glideTo`
};

struct Note {
    double start = 0;     // seconds
    double length = 0.2;  // seconds
    int key = 69;         // MIDI key number (69 = A 440 Hz)
    Voice voice = Voice::Pluck;
    double gain = 1.0;
    int glideTo = 0;      // Slide: target key
};

class Mixer {
public:
    explicit Mixer(double seconds, bool loop = false);
    void Add(const Note& n);
    // Scales to the peak, with a short fade-out when not looping.
    Bytes ToWav(double peak = 0.85) const;
    double Seconds() const { return double(m_samples.size()) / kSampleRate; }

private:
    std::vector<double> m_samples;
    bool m_loop;
    uint32_t m_noise = 0x9E3779B9u;
};

double KeyFrequency(int key);

} // namespace content
