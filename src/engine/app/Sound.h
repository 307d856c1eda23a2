#pragma once

#include "engine/core/Array.h"
#include "engine/core/String.h"

namespace platform {
struct AudioClip;
}

// Opens the audio device once. 0 when it was open already or there is none;
// the game then runs silently. Called at start-up before any sound loads.
int InitSound();
// Unloads every registered sound (last to first, each leaving the registry)
// and closes the device. 0 when it was not open.
int ShutdownSound();

// One wave or MIDI file, played once or looped. Every operation does nothing
// while the device is not open; Load then answers 0.
class Sound {
public:
    Sound();  // not loaded; registers itself
    virtual ~Sound();  // unloads, then leaves the registry
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Unloads first. 1 when the file loaded. The file is MIDI when its last
    // three characters are "mid" or "rmi" in any case; anything else is a wave.
    int Load(const String& path);
    void Unload();
    // A wave starts a new instance each time (quick repeats overlap); MIDI
    // replaces the MIDI that plays. loop != 0 repeats until Stop.
    void Play(int loop);
    // Stops every instance of this sound, and of no other.
    void Stop();
    int IsPlaying() const;

    int IsLoaded() const { return m_bLoaded; }
    int IsMidi() const { return m_bMidi; }

    static bool IsMidiPath(const String& path);

private:
    int m_bLoaded = 0;
    int m_bMidi = 0;
    platform::AudioClip* m_pClip = nullptr;
};

// A music track is a Sound by another name.
class MusicTrack : public Sound {};

// Every live Sound, in construction order.
const Array<Sound*>& GetSoundRegistry();
