/*
 * Synthesises notes into a buffer of doubles and encodes it as 16-bit mono PCM WAV. A Mixer is
 * sized once; each Add renders one Note in its voice and sums it into the buffer, and ToWav scales
 * the loudest sample to the requested peak, fades the end of buffers that do not loop and writes
 * the RIFF header and samples. Sine is a polynomial of its own, so no library sine is used. The
 * noise voices share m_noise across Add calls, so the order in which notes are added changes the
 * output.
 */
#include "content/Synth.h"

#include <algorithm>

namespace content {

namespace {

const double kPi = 3.14159265358979323846;

// sin(2 pi cycles), by range reduction and a Taylor series to x^11.
double Sine(double cycles) {
    // Casting to int64_t truncates toward zero, so a negative count leaves a negative fraction,
    // which is lifted by 1: -0.25 becomes 0.75, then x = 1.5 pi, then -0.5 pi.
    double p = cycles - double(int64_t(cycles));
    if (p < 0) p += 1;
    double x = 2 * kPi * p;                     // 0 .. 2 pi
    if (x > kPi) x -= 2 * kPi;                  // -pi .. pi
    // sin(pi - x) = sin(x) folds the angle into the range where the series stays accurate; for
    // example 0.75 pi becomes 0.25 pi.
    if (x > kPi / 2) x = kPi - x;               // fold to -pi/2 .. pi/2
    else if (x < -kPi / 2) x = -kPi - x;
    const double x2 = x * x;
    // This is x - x^3/3! + ... - x^11/11! in nested form, because 6, 20, 42, 72 and 110 are 2*3,
    // 4*5, 6*7, 8*9 and 10*11.
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

// Equal-tempered semitone ratios within one octave.
const double kSemitone[12] = {1.0,
                              1.0594630943592953,
                              1.122462048309373,
                              1.189207115002721,
                              1.2599210498948732,
                              1.3348398541700344,
                              1.4142135623730951,
                              1.4983070768766815,
                              1.5874010519681994,
                              1.6817928305074290,
                              1.7817974362806785,
                              1.8877486253633868};

// A cubic fall-off: half-way through it returns 0.125.
double Decay(double t, double length) {  // 1 at the start, 0 at the end, soft tail
    if (t >= length) return 0;
    const double u = 1 - t / length;
    return u * u * u;
}

} // namespace

// Key 69 gives 440 Hz; each 12 keys double or halve the frequency.
double KeyFrequency(int key) {
    int d = key - 69;
    // This rounds the octave down for negative d: d = -1 gives octave -1 and semis 11, so about
    // 415.3 Hz, and d = -12 gives octave -1 and semis 0, so 220 Hz.
    int octave = d >= 0 ? d / 12 : -((11 - d) / 12);
    int semis = d - octave * 12;
    double f = 440.0 * kSemitone[semis];
    for (; octave > 0; --octave) f *= 2;
    for (; octave < 0; ++octave) f /= 2;
    return f;
}

// The length is truncated to whole samples, and every sample starts at zero.
Mixer::Mixer(double seconds, bool loop) : m_samples(size_t(seconds * kSampleRate), 0.0), m_loop(loop) {}

void Mixer::Add(const Note& n) {
    const size_t count = m_samples.size();
    const int64_t first = int64_t(n.start * kSampleRate);
    const int64_t len = int64_t(n.length * kSampleRate);
    const double f = KeyFrequency(n.key);
    // A glideTo of 0 means no glide; only the Slide voice reads f2.
    const double f2 = n.glideTo ? KeyFrequency(n.glideTo) : f;
    double phase = 0, phase2 = 0, low = 0;
    for (int64_t i = 0; i < len; ++i) {
        int64_t at = first + i;
        // Samples that fall before the buffer are skipped, not wrapped.
        if (at < 0) continue;
        // Past the end, a one-shot buffer stops the note, while a loop wraps it round to the start
        // so its tail overlaps the opening.
        if (size_t(at) >= count) {
            if (!m_loop) break;
            at %= int64_t(count);
        }
        const double t = double(i) / kSampleRate;
        // A 4 ms linear ramp at the start of each note.
        const double attack = std::min(1.0, t / 0.004);  // no clicks
        double v = 0;
        switch (n.voice) {
        case Voice::Pluck:
            phase += f / kSampleRate;
            v = (Sine(phase) + 0.35 * Sine(2 * phase) + 0.12 * Sine(3 * phase)) * Decay(t, n.length) * attack;
            break;
        case Voice::Bell:
            phase += f / kSampleRate;
            // The partials at 2.76 and 5.4 times the base are not whole multiples, and they die
            // away in half and a quarter of the note's length.
            v = (Sine(phase) + 0.5 * Sine(2.76 * phase) * Decay(t, n.length * 0.5) +
                 0.25 * Sine(5.4 * phase) * Decay(t, n.length * 0.25)) *
                Decay(t, n.length) * attack;
            break;
        case Voice::Pad: {
            phase += f / kSampleRate;
            // A second oscillator 0.3% sharp beats against the first; the sound swells over the
            // first 30% of the note and fades linearly over the last 30%.
            phase2 += f * 1.003 / kSampleRate;
            const double swell = std::min(1.0, t / (n.length * 0.3));
            const double tail = t > n.length * 0.7 ? (n.length - t) / (n.length * 0.3) : 1.0;
            v = (Sine(phase) + Sine(phase2) + 0.2 * Sine(2 * phase)) * 0.5 * swell * tail;
            break;
        }
        case Voice::Bass: {
            phase += f / kSampleRate;
            // Bass holds at least 0.6 of its level, then fades linearly over the last 20% of the
            // note.
            const double tail = t > n.length * 0.8 ? (n.length - t) / (n.length * 0.2) : 1.0;
            v = (Sine(phase) + 0.25 * Sine(2 * phase)) * (0.6 + 0.4 * Decay(t, n.length)) * tail * attack;
            break;
        }
        case Voice::Kick: {
            // The kick's pitch starts at 4f and falls toward f within 60 ms.
            const double k = f * (1 + 3 * Decay(t, 0.06));
            phase += k / kSampleRate;
            v = Sine(phase) * Decay(t, n.length);
            break;
        }
        case Voice::Hat: {
            // A xorshift step on the shared m_noise state gives the white noise sample.
            m_noise ^= m_noise << 13; m_noise ^= m_noise >> 17; m_noise ^= m_noise << 5;
            const double white = double(m_noise) / 2147483648.0 - 1.0;
            // Subtracting a running average (low) removes the low frequencies and leaves the hiss.
            v = (white - low) * Decay(t, n.length) * 0.5;  // crude high-pass
            low += (white - low) * 0.3;
            break;
        }
        case Voice::Whoosh: {
            m_noise ^= m_noise << 13; m_noise ^= m_noise >> 17; m_noise ^= m_noise << 5;
            const double white = double(m_noise) / 2147483648.0 - 1.0;
            const double u = t / n.length;
            // The smoothing factor rises from 0.02 to 0.27 over the note, so the noise grows
            // brighter; the level ramps up over the first 60% and down over the rest.
            low += (white - low) * (0.02 + 0.25 * u);  // opening low-pass
            v = low * 4 * (u < 0.6 ? u / 0.6 : (1 - u) / 0.4);
            break;
        }
        case Voice::Slide: {
            const double u = t / n.length;
            // The frequency moves linearly from f to f2; a decay length of 1.05 times the note
            // keeps it from reaching zero at the end.
            phase += (f + (f2 - f) * u) / kSampleRate;
            v = (Sine(phase) + 0.3 * Sine(2 * phase)) * Decay(t, n.length * 1.05) * attack;
            break;
        }
        }
        // Overlapping notes add together here, scaled by each note's gain.
        m_samples[size_t(at)] += v * n.gain;
    }
}

Bytes Mixer::ToWav(double peak) const {
    // The 1e-9 floor keeps a silent buffer from dividing by zero.
    double top = 1e-9;
    for (double s : m_samples) top = std::max(top, s < 0 ? -s : s);
    const double scale = peak / top;
    const size_t n = m_samples.size();
    // Buffers that do not loop fade over a hundredth of a second, which is 220 samples at 22,050
    // Hz; loops get no fade, so their joins are not dipped.
    const size_t fade = m_loop ? 0 : std::min<size_t>(n, kSampleRate / 100);
    ByteWriter w;
    w.Raw("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus 2 bytes per sample.
    w.U32(uint32_t(36 + n * 2));
    w.Raw("WAVE", 4);
    w.Raw("fmt ", 4);
    w.U32(16);
    w.U16(1);                       // PCM
    w.U16(1);                       // mono
    w.U32(kSampleRate);
    w.U32(kSampleRate * 2);         // bytes per second
    w.U16(2);                       // block align
    w.U16(16);                      // bits per sample
    w.Raw("data", 4);
    w.U32(uint32_t(n * 2));
    for (size_t i = 0; i < n; ++i) {
        double s = m_samples[i] * scale;
        // The last fade samples are scaled by (n - i) / fade, which falls linearly from 1 to
        // 1/fade.
        if (i + fade >= n && fade > 0) s *= double(n - i) / double(fade);
        double q = s * 32767.0;
        // Rounding goes half away from zero, and the clamp to +/-32767 means -32768 never appears.
        q = q < 0 ? q - 0.5 : q + 0.5;
        int v = int(std::clamp(q, -32767.0, 32767.0));
        w.U16(uint16_t(int16_t(v)));
    }
    return w.Take();
}

} // namespace content
