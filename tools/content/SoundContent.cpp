// The 33 sound cues and the five music loops, synthesised. Cues are short and
// bright, each with its own shape so that a player can tell them apart:
// interface blips, pops for clearing eggs, chimes for rewards, falling slides
// for a lost combo; music loops are 32 s at 22,050 Hz and loop seamlessly.
#include "content/Modules.h"
#include "content/Synth.h"

#include <string>
#include <vector>

namespace content {

namespace {

using V = Voice;

// Notes of an arpeggio from `start`, `step` seconds apart.
void Arp(Mixer& m, const std::vector<int>& keys, double start, double step, double length, Voice v, double gain) {
    for (size_t i = 0; i < keys.size(); ++i) m.Add(Note{start + step * double(i), length, keys[i], v, gain, 0});
}

Bytes Cue(double seconds, const std::vector<Note>& notes) {
    Mixer m(seconds);
    for (const Note& n : notes) m.Add(n);
    return m.ToWav();
}

Bytes ArpCue(double seconds, const std::vector<int>& keys, double step, double length, Voice v) {
    Mixer m(seconds);
    Arp(m, keys, 0, step, length, v, 1.0);
    return m.ToWav();
}

// A loop: chords of four beats each, bass on the root, an arpeggio over the
// chord, a soft beat. `chords` are root keys with a major (0) or minor (1) flag.
Bytes MusicLoop(double bpm, const std::vector<std::pair<int, int>>& chords, int arpOctave, bool drums,
                const std::vector<int>& melody) {
    const double beat = 60.0 / bpm;
    const int bars = 16;
    Mixer m(bars * 4 * beat, true);
    for (int bar = 0; bar < bars; ++bar) {
        const auto [root, minor] = chords[size_t(bar) % chords.size()];
        const int third = minor ? 3 : 4;
        const double t0 = bar * 4 * beat;
        for (int k : {root, root + third, root + 7}) m.Add(Note{t0, 4 * beat, k + 12, V::Pad, 0.16, 0});
        m.Add(Note{t0, 1.8 * beat, root - 12, V::Bass, 0.45, 0});
        m.Add(Note{t0 + 2 * beat, 1.8 * beat, root - 12 + 7, V::Bass, 0.4, 0});
        const int arp[8] = {0, third, 7, 12, 7, third, 0, 7};
        for (int i = 0; i < 8; ++i)
            m.Add(Note{t0 + i * beat / 2, beat * 0.9, root + arp[i] + 12 * arpOctave, V::Pluck, 0.22, 0});
        if (drums)
            for (int b = 0; b < 4; ++b) {
                if (b % 2 == 0) m.Add(Note{t0 + b * beat, 0.25, 36, V::Kick, 0.5, 0});
                m.Add(Note{t0 + b * beat + beat / 2, 0.05, 0, V::Hat, 0.18, 0});
            }
        // A melody in the second half of the loop, one note a beat (0 = rest).
        if (bar >= 8)
            for (int b = 0; b < 4; ++b) {
                const int k = melody[size_t((bar - 8) * 4 + b) % melody.size()];
                if (k) m.Add(Note{t0 + b * beat, beat * 1.4, k, V::Bell, 0.2, 0});
            }
    }
    return m.ToWav(0.7);
}

} // namespace

void WriteSoundContent(OutputFolder& out) {
    const std::string dir = "Data\\Sound\\";
    auto cue = [&](const std::string& name, const Bytes& b) { out.Write(dir + name + ".Wav", b); };

    // Interface.
    cue("M_01", Cue(0.09, {Note{0, 0.08, 88, V::Pluck, 0.6, 0}}));                              // hover: a soft tick
    cue("M_02", Cue(0.16, {Note{0, 0.12, 79, V::Slide, 1, 72}, Note{0, 0.03, 0, V::Hat, 0.4, 0}}));  // click: a pop
    cue("T_01", ArpCue(0.5, {84, 91}, 0.07, 0.4, V::Bell));                                    // hall of fame hover
    cue("T_02", ArpCue(0.9, {79, 84, 88, 91, 96}, 0.05, 0.7, V::Bell));                        // trophy sparkle

    // Play.
    cue("P_01", Cue(0.25, {Note{0, 0.2, 84, V::Slide, 1, 76}, Note{0.02, 0.15, 72, V::Pluck, 0.5, 0}}));  // small clear
    cue("P_02", Cue(0.45, {Note{0, 0.45, 0, V::Whoosh, 1, 0}}));                               // egg flies past the door
    cue("P_03", Cue(0.35, {Note{0, 0.3, 81, V::Bell, 1, 0}}));                                  // "ready"
    cue("P_04", Cue(0.7, {Note{0, 0.15, 88, V::Pluck, 1, 0}, Note{0.2, 0.15, 88, V::Pluck, 1, 0},
                          Note{0.4, 0.25, 88, V::Pluck, 1, 0}}));                               // time nearly up
    cue("P_05", ArpCue(0.8, {72, 76, 79, 84, 88}, 0.08, 0.45, V::Bell));                        // angel wakes
    cue("P_06", ArpCue(0.8, {88, 84, 79, 76, 72}, 0.09, 0.45, V::Bell));                        // angel sleeps
    cue("P_07", Cue(0.45, {Note{0, 0.15, 70, V::Pluck, 1, 0}, Note{0.2, 0.15, 65, V::Pluck, 1, 0}}));  // gauge low
    cue("P_08", Cue(0.2, {Note{0, 0.18, 76, V::Pluck, 1, 0}}));
    cue("P_09", Cue(0.7, {Note{0, 0.6, 72, V::Bell, 0.8, 0}, Note{0, 0.6, 76, V::Bell, 0.8, 0},
                          Note{0, 0.6, 79, V::Bell, 0.8, 0}, Note{0, 0.6, 84, V::Bell, 0.8, 0}}));  // "go"
    cue("P_10", Cue(0.8, {Note{0, 0.7, 84, V::Slide, 1, 91}, Note{0.05, 0.6, 0, V::Whoosh, 0.3, 0}}));  // whistle: time up
    cue("P_11", ArpCue(0.5, {84, 88, 91}, 0.05, 0.35, V::Bell));                                // combo step
    cue("P_12", Cue(1.2, {Note{0, 0.25, 72, V::Pluck, 1, 0}, Note{0.15, 0.25, 76, V::Pluck, 1, 0},
                          Note{0.3, 0.25, 79, V::Pluck, 1, 0}, Note{0.45, 0.7, 84, V::Bell, 1, 0},
                          Note{0.45, 0.7, 88, V::Bell, 0.7, 0}}));                              // trophy fanfare
    cue("P_13", Cue(0.4, {Note{0, 0.35, 40, V::Kick, 1, 0}, Note{0, 0.08, 0, V::Hat, 0.5, 0}}));  // door shuts
    cue("P_14", Cue(1.5, {Note{0, 0.4, 67, V::Slide, 1, 66}, Note{0.4, 0.4, 64, V::Slide, 1, 63},
                          Note{0.8, 0.7, 60, V::Slide, 1, 55}}));                               // game lost
    cue("P_15", Cue(0.4, {Note{0, 0.35, 45, V::Kick, 1, 0}, Note{0.05, 0.3, 57, V::Bass, 0.4, 0}}));  // eggs land
    cue("P_16", Cue(0.6, {Note{0, 0.3, 88, V::Slide, 1, 72}, Note{0.05, 0.5, 84, V::Bell, 0.7, 0},
                          Note{0.1, 0.5, 91, V::Bell, 0.6, 0}, Note{0, 0.25, 0, V::Whoosh, 0.4, 0}}));  // big clear
    cue("P_17", Cue(0.4, {Note{0, 0.35, 76, V::Slide, 1, 69}}));                               // combo lost (small)
    cue("P_18", ArpCue(0.6, {76, 79, 84}, 0.08, 0.4, V::Bell));                                // combo 50
    cue("P_19", Cue(0.2, {Note{0, 0.18, 79, V::Pluck, 1, 0}}));
    cue("P_20", Cue(0.6, {Note{0, 0.55, 79, V::Slide, 1, 67}}));                               // combo lost (medium)
    cue("P_21", ArpCue(0.8, {72, 76, 79, 84}, 0.08, 0.5, V::Bell));                             // combo 200
    cue("P_22", Cue(1.0, {Note{0, 0.95, 84, V::Slide, 1, 60}}));                               // combo lost (huge)
    cue("P_23", ArpCue(1.0, {72, 76, 79, 84, 88, 91}, 0.07, 0.6, V::Bell));                     // combo 100 and 500
    cue("P_24", Cue(0.2, {Note{0, 0.18, 81, V::Pluck, 1, 0}}));
    cue("P_25", ArpCue(0.9, {74, 78, 81, 86}, 0.08, 0.6, V::Bell));                             // combo 300
    cue("P_26", Cue(1.6, {Note{0, 0.2, 72, V::Pluck, 1, 0}, Note{0.12, 0.2, 76, V::Pluck, 1, 0},
                          Note{0.24, 0.2, 79, V::Pluck, 1, 0}, Note{0.36, 0.2, 84, V::Pluck, 1, 0},
                          Note{0.5, 1.0, 84, V::Bell, 1, 0}, Note{0.5, 1.0, 88, V::Bell, 0.8, 0},
                          Note{0.5, 1.0, 91, V::Bell, 0.7, 0}, Note{0.5, 1.0, 96, V::Bell, 0.6, 0}}));  // combo 900
    cue("P_27", Cue(0.8, {Note{0, 0.75, 81, V::Slide, 1, 64}}));                               // combo lost (large)
    cue("P_28", ArpCue(1.2, {76, 79, 83, 88, 91, 95}, 0.07, 0.7, V::Bell));                     // combo 700

    // Music: menus, play, title and upgrades, results, hall of fame.
    out.Write(dir + "MS_01.Wav", MusicLoop(120, {{60, 0}, {57, 1}, {65, 0}, {67, 0}}, 1, true,
                                           {72, 0, 76, 79, 77, 76, 74, 0, 72, 74, 76, 72, 71, 0, 67, 0}));
    out.Write(dir + "MS_02.Wav", MusicLoop(128, {{62, 1}, {58, 0}, {60, 0}, {57, 1}}, 1, true,
                                           {74, 77, 81, 77, 79, 77, 76, 74, 72, 74, 76, 77, 76, 0, 74, 0}));
    out.Write(dir + "MS_03.Wav", MusicLoop(112, {{65, 0}, {67, 0}, {64, 1}, {69, 1}}, 1, true,
                                           {77, 0, 81, 0, 79, 77, 76, 0, 74, 76, 77, 79, 81, 0, 0, 0}));
    out.Write(dir + "MS_04.Wav", MusicLoop(100, {{67, 0}, {64, 1}, {60, 0}, {62, 0}}, 1, false,
                                           {79, 0, 83, 0, 86, 0, 84, 83, 81, 0, 79, 0, 78, 0, 79, 0}));
    out.Write(dir + "MS_05.Wav", MusicLoop(96, {{60, 0}, {65, 0}, {69, 1}, {67, 0}}, 2, false,
                                           {84, 0, 88, 0, 91, 0, 89, 88, 86, 0, 84, 0, 83, 0, 84, 0}));
}

} // namespace content
