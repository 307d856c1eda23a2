#include "content/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace content {
namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Soft, Square };

// A mono mix in doubles, turned into 16-bit samples at the end.
class Mix {
public:
    explicit Mix(double seconds) : m_samples(size_t(seconds * kSoundRate + 0.5), 0.0) {}

    // One note: frequency slides from f0 to f1, a short attack, then an
    // exponential decay (decay = seconds to fall to about a third).
    void Note(double start, double dur, double f0, double f1, double amp, Wave wave, double attack = 0.005,
              double decay = 0.0) {
        const size_t first = size_t(start * kSoundRate);
        const size_t count = size_t(dur * kSoundRate);
        double phase = 0.0;
        for (size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
            const double t = double(i) / kSoundRate;
            const double u = double(i) / double(count);
            const double f = f0 + (f1 - f0) * u;
            phase += f / kSoundRate;
            phase -= std::floor(phase);
            double env = std::min(1.0, t / attack);
            if (decay > 0.0)
                env *= std::exp(-t / decay);
            const double tail = 0.012;  // every note ends at zero: no clicks
            if (dur - t < tail)
                env *= (dur - t) / tail;
            m_samples[first + i] += amp * env * Shape(wave, phase);
        }
    }

    // Soft noise through a one-pole low-pass, for whooshes and thuds.
    void Noise(double start, double dur, double amp, double smoothing, uint32_t seed) {
        const size_t first = size_t(start * kSoundRate);
        const size_t count = size_t(dur * kSoundRate);
        double y = 0.0;
        for (size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double x = double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
            y += (x - y) * smoothing;
            const double u = double(i) / double(count);
            const double env = std::sin(kPi * u);
            m_samples[first + i] += amp * env * y;
        }
    }

    std::vector<int16_t> ToPcm(double gain) const {
        std::vector<int16_t> out(m_samples.size());
        for (size_t i = 0; i < m_samples.size(); ++i) {
            // A gentle soft clip keeps loud chords round.
            const double v = std::tanh(m_samples[i] * gain) * 30000.0;
            out[i] = int16_t(std::lround(v));
        }
        return out;
    }

private:
    static double Shape(Wave w, double phase) {
        switch (w) {
            case Wave::Sine: return std::sin(2.0 * kPi * phase);
            case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
            case Wave::Soft:  // sine with a little of its octave and fifth: a bell-like tone
                return 0.75 * std::sin(2.0 * kPi * phase) + 0.2 * std::sin(4.0 * kPi * phase) +
                       0.05 * std::sin(6.0 * kPi * phase);
            case Wave::Square: return (phase < 0.5 ? 0.6 : -0.6) + 0.4 * std::sin(2.0 * kPi * phase);
        }
        return 0.0;
    }

    std::vector<double> m_samples;
};

// Equal-tempered pitch: MIDI note number -> Hz.
double Hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Notes one after another, each `step` seconds, ringing for `ring` seconds.
void Run(Mix& m, double start, const std::vector<int>& notes, double step, double ring, double amp, Wave wave) {
    for (size_t i = 0; i < notes.size(); ++i)
        m.Note(start + step * double(i), ring, Hz(notes[i]), Hz(notes[i]), amp, wave, 0.004, ring * 0.4);
}

void Chord(Mix& m, double start, const std::vector<int>& notes, double ring, double amp, Wave wave) {
    for (int n : notes)
        m.Note(start, ring, Hz(n), Hz(n), amp / double(notes.size()), wave, 0.006, ring * 0.45);
}

using Cue = std::vector<int16_t>;

Cue MakeCue(const std::string& name) {
    if (name == "M_01") {  // the pointer enters a widget: a light blip
        Mix m(0.07);
        m.Note(0, 0.07, Hz(84), Hz(86), 0.5, Wave::Sine, 0.003, 0.025);
        return m.ToPcm(0.8);
    }
    if (name == "M_02") {  // a click: two quick rising tones
        Mix m(0.12);
        m.Note(0, 0.05, Hz(76), Hz(76), 0.6, Wave::Triangle, 0.002, 0.02);
        m.Note(0.045, 0.07, Hz(83), Hz(83), 0.6, Wave::Triangle, 0.002, 0.03);
        return m.ToPcm(0.9);
    }
    if (name == "T_01") {  // hall of fame hover: a small high chime
        Mix m(0.18);
        m.Note(0, 0.18, Hz(91), Hz(91), 0.4, Wave::Soft, 0.003, 0.06);
        return m.ToPcm(0.8);
    }
    if (name == "T_02") {  // hall of fame trophy pressed: a rising triad
        Mix m(0.4);
        Run(m, 0, {79, 83, 86}, 0.08, 0.25, 0.5, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_01") {  // a small group cleared: a bubbly pop
        Mix m(0.12);
        m.Note(0, 0.12, 900, 420, 0.7, Wave::Sine, 0.002, 0.05);
        return m.ToPcm(1.0);
    }
    if (name == "P_02") {  // an egg flies past the house door: a soft whoosh
        Mix m(0.22);
        m.Noise(0, 0.22, 0.9, 0.08, 0x5EEDu);
        m.Note(0, 0.22, 500, 260, 0.15, Wave::Sine, 0.02, 0.1);
        return m.ToPcm(1.0);
    }
    if (name == "P_03") {  // "ready": one clear beep
        Mix m(0.35);
        m.Note(0, 0.35, Hz(72), Hz(72), 0.6, Wave::Soft, 0.005, 0.2);
        return m.ToPcm(0.9);
    }
    if (name == "P_04") {  // the stage is about to end: two warning beeps
        Mix m(0.4);
        m.Note(0, 0.15, Hz(79), Hz(79), 0.55, Wave::Square, 0.004, 0.08);
        m.Note(0.2, 0.15, Hz(79), Hz(79), 0.55, Wave::Square, 0.004, 0.08);
        return m.ToPcm(0.8);
    }
    if (name == "P_05") {  // an angel egg wakes: a rising sparkle
        Mix m(0.6);
        Run(m, 0, {72, 76, 79, 84, 88}, 0.06, 0.3, 0.45, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_06") {  // an angel egg sleeps: the sparkle falling
        Mix m(0.6);
        Run(m, 0, {88, 84, 79, 76, 72}, 0.07, 0.3, 0.4, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_07") {  // the gauge is low: a low pulsing buzz
        Mix m(0.5);
        for (int i = 0; i < 3; ++i)
            m.Note(0.16 * i, 0.12, Hz(45), Hz(45), 0.5, Wave::Square, 0.005, 0.06);
        return m.ToPcm(0.9);
    }
    if (name == "P_08" || name == "P_24") {  // spare: a gentle tick
        Mix m(0.06);
        m.Note(0, 0.06, name == "P_08" ? 1400 : 1100, 900, 0.4, Wave::Triangle, 0.001, 0.015);
        return m.ToPcm(0.8);
    }
    if (name == "P_09") {  // "go!": a bright two-note chord
        Mix m(0.5);
        Chord(m, 0, {79, 83, 88}, 0.5, 0.9, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_10") {  // time is up: a bell
        Mix m(0.9);
        m.Note(0, 0.9, Hz(84), Hz(84), 0.5, Wave::Soft, 0.003, 0.35);
        m.Note(0, 0.9, Hz(91), Hz(91), 0.2, Wave::Sine, 0.003, 0.25);
        return m.ToPcm(0.9);
    }
    if (name == "P_11") {  // every fifth combo: a ding
        Mix m(0.3);
        m.Note(0, 0.3, Hz(93), Hz(93), 0.45, Wave::Soft, 0.002, 0.1);
        return m.ToPcm(0.9);
    }
    if (name == "P_12") {  // a trophy: a short fanfare
        Mix m(1.0);
        Run(m, 0, {72, 76, 79}, 0.1, 0.2, 0.45, Wave::Triangle);
        Chord(m, 0.32, {72, 76, 79, 84}, 0.65, 1.0, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_13") {  // the stage ends: a low gong
        Mix m(1.2);
        m.Note(0, 1.2, Hz(48), Hz(48) * 0.99, 0.6, Wave::Soft, 0.004, 0.45);
        m.Note(0, 1.2, Hz(55), Hz(55), 0.25, Wave::Sine, 0.004, 0.35);
        return m.ToPcm(0.9);
    }
    if (name == "P_14") {  // the game is lost: a sad falling line
        Mix m(1.1);
        Run(m, 0, {67, 63, 60}, 0.25, 0.45, 0.5, Wave::Triangle);
        m.Note(0.75, 0.35, Hz(55), Hz(53), 0.4, Wave::Triangle, 0.01, 0.2);
        return m.ToPcm(0.9);
    }
    if (name == "P_15") {  // the eggs have landed: a soft thud
        Mix m(0.25);
        m.Note(0, 0.25, 180, 80, 0.8, Wave::Sine, 0.002, 0.07);
        m.Noise(0, 0.08, 0.3, 0.2, 0xF00Du);
        return m.ToPcm(1.0);
    }
    if (name == "P_16") {  // a big group: a big pop with sparkle
        Mix m(0.5);
        m.Note(0, 0.2, 700, 250, 0.7, Wave::Sine, 0.002, 0.08);
        Run(m, 0.08, {84, 88, 91}, 0.05, 0.25, 0.3, Wave::Soft);
        return m.ToPcm(1.0);
    }
    if (name == "P_17") {  // the combo ends (21 to 49): a short slide down
        Mix m(0.35);
        m.Note(0, 0.35, Hz(79), Hz(67), 0.5, Wave::Triangle, 0.004, 0.15);
        return m.ToPcm(0.9);
    }
    if (name == "P_18") {  // combo 50
        Mix m(0.6);
        Run(m, 0, {72, 76, 79, 84}, 0.07, 0.3, 0.45, Wave::Triangle);
        return m.ToPcm(0.9);
    }
    if (name == "P_19") {  // spare: a blip
        Mix m(0.08);
        m.Note(0, 0.08, Hz(79), Hz(81), 0.45, Wave::Sine, 0.002, 0.03);
        return m.ToPcm(0.8);
    }
    if (name == "P_20") {  // the combo ends (51 to 99)
        Mix m(0.55);
        Run(m, 0, {79, 76, 72}, 0.12, 0.3, 0.45, Wave::Triangle);
        return m.ToPcm(0.9);
    }
    if (name == "P_21") {  // combo 200
        Mix m(0.85);
        Run(m, 0, {67, 71, 74, 79, 83}, 0.07, 0.35, 0.4, Wave::Soft);
        Chord(m, 0.35, {79, 83, 86}, 0.5, 0.8, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_22") {  // the combo ends (above 500): a long glide down
        Mix m(1.0);
        m.Note(0, 1.0, Hz(88), Hz(60), 0.5, Wave::Triangle, 0.005, 0.5);
        return m.ToPcm(0.9);
    }
    if (name == "P_23") {  // combo 100 and 500: a bright chord
        Mix m(0.8);
        Chord(m, 0, {72, 76, 79, 84, 88}, 0.8, 1.0, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_25") {  // combo 300: a quick run
        Mix m(0.8);
        Run(m, 0, {72, 74, 76, 79, 81, 84}, 0.06, 0.3, 0.4, Wave::Triangle);
        return m.ToPcm(0.9);
    }
    if (name == "P_26") {  // combo 900: the biggest flourish
        Mix m(1.5);
        Run(m, 0, {67, 72, 76, 79, 84, 88, 91}, 0.06, 0.3, 0.35, Wave::Soft);
        Chord(m, 0.45, {72, 79, 84, 88, 91}, 1.0, 1.1, Wave::Soft);
        return m.ToPcm(0.9);
    }
    if (name == "P_27") {  // the combo ends (301 to 499)
        Mix m(0.75);
        Run(m, 0, {84, 79, 76, 72}, 0.12, 0.3, 0.45, Wave::Triangle);
        return m.ToPcm(0.9);
    }
    if (name == "P_28") {  // combo 700: a run and a chord
        Mix m(1.2);
        Run(m, 0, {69, 72, 76, 81, 84}, 0.06, 0.3, 0.4, Wave::Soft);
        Chord(m, 0.32, {69, 76, 81, 84, 88}, 0.85, 1.0, Wave::Soft);
        return m.ToPcm(0.9);
    }
    return {};
}

// A music loop: chords of a progression, a walking bass, soft pad and a
// melody drawn from the chord tones by a seeded generator. It is exactly a
// whole number of bars long and every note ends inside it, so it loops
// without a seam.
struct Tune {
    const char* file;
    int bpm;
    int bars;
    int root;                       // MIDI note of the key's tonic
    std::vector<std::vector<int>> chords;  // semitones above the root, one chord a bar
    uint32_t seed;
    Wave lead;
    double swing;                   // 0 straight
};

Cue MakeTune(const Tune& t) {
    const double beat = 60.0 / t.bpm;
    const double bar = beat * 4;
    Mix m(bar * t.bars);
    uint32_t rng = t.seed;
    auto next = [&rng](uint32_t n) {
        rng = rng * 1103515245u + 12345u;
        return (rng >> 16) % n;
    };
    int lastMelody = 0;
    for (int b = 0; b < t.bars; ++b) {
        const std::vector<int>& ch = t.chords[size_t(b) % t.chords.size()];
        const double t0 = bar * b;
        // Pad: the chord held for the bar.
        for (int n : ch)
            m.Note(t0, bar, Hz(t.root + n), Hz(t.root + n), 0.06, Wave::Sine, 0.08, 0.0);
        // Bass: root and fifth on the beats.
        for (int k = 0; k < 4; ++k) {
            const int n = t.root - 24 + ch[0] + (k % 2 ? 7 : 0);
            m.Note(t0 + beat * k, beat * 0.9, Hz(n), Hz(n), 0.22, Wave::Triangle, 0.006, beat * 0.5);
        }
        // Melody: eighth notes on chord tones, some rests.
        for (int k = 0; k < 8; ++k) {
            if (next(5) == 0)
                continue;
            const int tone = ch[next(uint32_t(ch.size()))] + 12 * int(next(2));
            int n = t.root + 12 + tone;
            if (lastMelody && std::abs(n - lastMelody) > 9)
                n -= (n > lastMelody ? 12 : -12);
            lastMelody = n;
            const double off = (k % 2) ? beat * (0.5 + t.swing) : 0.0;
            const double start = t0 + beat * (k / 2) + off;
            m.Note(start, beat * 0.45, Hz(n), Hz(n), 0.16, t.lead, 0.004, beat * 0.3);
        }
        // A light tick on every beat keeps the pulse.
        for (int k = 0; k < 4; ++k)
            m.Noise(t0 + beat * k, 0.03, k == 0 ? 0.12 : 0.07, 0.5, t.seed + uint32_t(b * 4 + k));
    }
    return m.ToPcm(1.2);
}

} // namespace

Bytes EncodeWav(const std::vector<int16_t>& samples) {
    ByteWriter w;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    w.Raw("RIFF", 4);
    w.U32(36 + dataBytes);
    w.Raw("WAVE", 4);
    w.Raw("fmt ", 4);
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(1);  // mono
    w.U32(kSoundRate);
    w.U32(kSoundRate * 2);
    w.U16(2);
    w.U16(16);
    w.Raw("data", 4);
    w.U32(dataBytes);
    for (int16_t s : samples)
        w.U16(uint16_t(s));
    return w.Take();
}

void WriteSoundContent(OutputFolder& out) {
    out.MakeFolder("Data");
    out.MakeFolder("Data\\Sound");
    std::vector<std::string> cues = {"M_01", "M_02", "T_01", "T_02"};
    for (int i = 1; i <= 28; ++i)
        cues.push_back((i < 10 ? "P_0" : "P_") + std::to_string(i));
    for (const std::string& c : cues)
        out.Write("Data\\Sound\\" + c + ".Wav", EncodeWav(MakeCue(c)));

    // Major chords as semitones above the key: I, ii, IV, V, vi.
    const std::vector<int> I = {0, 4, 7}, ii = {2, 5, 9}, IV = {5, 9, 12}, V = {7, 11, 14}, vi = {9, 12, 16};
    const std::vector<int> i_ = {0, 3, 7}, v_ = {7, 10, 14}, VI = {8, 12, 15}, III = {3, 7, 10};
    const Tune tunes[] = {
        // Menus, options, profiles, high scores: relaxed and friendly.
        {"MS_01", 100, 16, 60, {I, vi, IV, V}, 0x1001u, Wave::Soft, 0.0},
        // The play scene: quick and bright.
        {"MS_02", 132, 16, 67, {I, IV, V, I, vi, ii, V, V}, 0x2002u, Wave::Triangle, 0.0},
        // Title and upgrades: cheerful, a little swing.
        {"MS_03", 112, 12, 65, {I, V, vi, IV}, 0x3003u, Wave::Soft, 0.08},
        // Stage result and replays: calm, in minor.
        {"MS_04", 90, 8, 57, {i_, VI, III, v_}, 0x4004u, Wave::Sine, 0.0},
        // Hall of fame: stately.
        {"MS_05", 96, 12, 62, {I, IV, I, V, vi, IV}, 0x5005u, Wave::Soft, 0.0},
    };
    for (const Tune& t : tunes)
        out.Write(std::string("Data\\Sound\\") + t.file + ".Wav", EncodeWav(MakeTune(t)));
}

} // namespace content
