/*
 * Wraps the platform audio calls behind a device flag and keeps a registry of every live Sound, so
 * ShutdownSound can unload all clips before the device closes. A Sound registers when constructed
 * and removes itself when destroyed. Once ShutdownSound has emptied the registry, a later
 * destructor finds nothing to remove, and Unload finds nothing loaded.
 */
#include "engine/app/Sound.h"

#include "engine/core/ContentMisses.h"
#include "platform/Audio.h"

namespace {

Array<Sound*>& Registry() {
    // A function-local static is built on first use, so a Sound constructed during static
    // initialisation still finds the registry.
    static Array<Sound*> registry;
    return registry;
}

int g_bSoundInitialised = 0;

}  // namespace

const Array<Sound*>& GetSoundRegistry() { return Registry(); }

int InitSound() {
    if (g_bSoundInitialised)
        return 0;
    if (!platform::AudioInit())
        return 0;
    g_bSoundInitialised = 1;
    return 1;
}

int ShutdownSound() {
    if (!g_bSoundInitialised)
        return 0;
    Array<Sound*>& reg = Registry();
    while (reg.GetCount() > 0) {
        const int last = reg.GetCount() - 1;
        reg[last]->Unload();
        reg.RemoveAt(last);
    }
    platform::AudioShutdown();
    g_bSoundInitialised = 0;
    return 1;
}

Sound::Sound() { Registry().Add(this); }

Sound::~Sound() {
    Unload();
    Array<Sound*>& reg = Registry();
    for (int i = reg.GetCount() - 1; i >= 0; --i)
        if (reg[i] == this)
            reg.RemoveAt(i);
}

bool Sound::IsMidiPath(const String& path) {
    if (path.GetLength() < 3)
        return false;
    // Only the last three characters count: "a.MID" gives "mid" and is MIDI, while "a.midi" gives
    // "idi" and is a wave.
    String ext = path.Right(3);
    ext.MakeLower();
    return ext == "mid" || ext == "rmi";
}

int Sound::Load(const String& path) {
    Unload();
    if (path.IsEmpty())
        return 0;
    // This is set before the device check, so IsMidi reflects the path even when loading then
    // fails.
    m_bMidi = IsMidiPath(path) ? 1 : 0;
    if (!g_bSoundInitialised)
        return 0;
    m_pClip = platform::AudioLoad(path.GetData(), m_bMidi != 0);
    if (!m_pClip) {
        ReportContentMiss(ContentKind::kSound, path);
        return 0;
    }
    m_bLoaded = 1;
    return 1;
}

void Sound::Unload() {
    if (!m_bLoaded)
        return;
    m_bLoaded = 0;
    platform::AudioFree(m_pClip);
    m_pClip = nullptr;
}

void Sound::Play(int loop) {
    if (!g_bSoundInitialised || !m_pClip)
        return;
    platform::AudioPlay(m_pClip, loop != 0);
}

void Sound::Stop() {
    if (!g_bSoundInitialised || !m_pClip)
        return;
    platform::AudioStop(m_pClip);
}

int Sound::IsPlaying() const {
    if (!g_bSoundInitialised || !m_pClip)
        return 0;
    return platform::AudioIsPlaying(m_pClip) ? 1 : 0;
}
