#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Audio.h"
#include "platform/Files.h"

namespace platform {

struct AudioClip {
    bool isMidi = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    // A wave is checked at load and decoded at its first play: decoding and
    // resampling the music tracks would otherwise hold the start-up.
    std::string deferredPath;
};

namespace {

constexpr int kChannels = 64;
// The device plays what the game's sounds are made of (22,050 Hz, mono), so
// loading a sound converts nothing; other files are converted to it.
constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 1;

bool g_ready = false;
const AudioClip* g_currentMusic = nullptr;  // the MIDI clip last started

// Without a device the game plays on silently, and says so.
void SayNoAudio(const char* why) {
    std::fprintf(stderr, "plomver: no audio device (%s): the game plays without sound\n", why);
}

}  // namespace

bool AudioInit() {
    if (g_ready)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoAudio(SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, 512) != 0) {
        SayNoAudio(Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    g_ready = true;
    return true;
}

bool AudioShutdown() {
    if (!g_ready)
        return false;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    g_currentMusic = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_ready = false;
    return true;
}

bool AudioIsReady() { return g_ready; }

namespace {

// A reader over the game file (links below the game folder are not followed).
SDL_RWops* OpenClipFile(const char* gamePath) {
    FILE* f = OpenFile(gamePath, "rb");
    if (!f)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw)
        std::fclose(f);
    return rw;
}

// True for a RIFF file of the WAVE form with a format chunk of plain PCM or
// float samples of a shape the mixer decodes, followed by a data chunk; other
// files are decoded at once, so that loading answers as decoding would.
bool LooksLikePcmWave(const char* gamePath) {
    FILE* f = OpenFile(gamePath, "rb");
    if (!f)
        return false;
    unsigned char h[36];
    bool ok = std::fread(h, 1, sizeof h, f) == sizeof h && std::memcmp(h, "RIFF", 4) == 0 &&
              std::memcmp(h + 8, "WAVEfmt ", 8) == 0;
    auto u16 = [](const unsigned char* at) { return static_cast<unsigned>(at[0] | at[1] << 8); };
    auto u32 = [&](const unsigned char* at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    if (ok) {
        const unsigned format = u16(h + 20), channels = u16(h + 22), align = u16(h + 32), bits = u16(h + 34);
        const uint32_t rate = u32(h + 24), fmtSize = u32(h + 16);
        ok = (format == 1 || (format == 3 && bits == 32)) && channels >= 1 && channels <= 8 && rate >= 1000 &&
             rate <= 384000 && (bits == 8 || bits == 16 || bits == 24 || bits == 32) && fmtSize >= 16 &&
             align != 0 && (channels * bits) % (align * 8) == 0;
        // The chunks after the format chunk (each padded to an even size):
        // the mixer refuses a wave without a data chunk.
        long next = 20 + static_cast<long>(fmtSize + (fmtSize & 1));
        bool data = false;
        unsigned char chunk[8];
        while (ok && !data && std::fseek(f, next, SEEK_SET) == 0 && std::fread(chunk, 1, 8, f) == 8) {
            data = std::memcmp(chunk, "data", 4) == 0;
            const uint32_t size = u32(chunk + 4);
            next += 8 + static_cast<long>(size + (size & 1));
        }
        ok = ok && data;
    }
    std::fclose(f);
    return ok;
}

// Decodes a deferred wave; false when it cannot be decoded.
bool DecodeDeferred(AudioClip* clip) {
    if (clip->chunk || clip->deferredPath.empty())
        return clip->chunk != nullptr;
    if (SDL_RWops* rw = OpenClipFile(clip->deferredPath.c_str()))
        clip->chunk = Mix_LoadWAV_RW(rw, 1);
    clip->deferredPath.clear();  // a failed decode is not tried again
    return clip->chunk != nullptr;
}

}  // namespace

AudioClip* AudioLoad(const char* gamePath, bool isMidi) {
    if (!g_ready || !gamePath || !FileExists(gamePath))
        return nullptr;
    AudioClip* clip = new AudioClip;
    clip->isMidi = isMidi;
    if (!isMidi && LooksLikePcmWave(gamePath)) {
        clip->deferredPath = gamePath;
        return clip;
    }
    if (SDL_RWops* rw = OpenClipFile(gamePath)) {
        if (isMidi)
            clip->music = Mix_LoadMUS_RW(rw, 1);
        else
            clip->chunk = Mix_LoadWAV_RW(rw, 1);
    }
    if (!clip->chunk && !clip->music) {
        delete clip;
        return nullptr;
    }
    return clip;
}

void AudioStop(AudioClip* clip) {
    if (!g_ready || !clip)
        return;
    if (clip->isMidi) {
        if (g_currentMusic == clip) {
            Mix_HaltMusic();
            g_currentMusic = nullptr;
        }
        return;
    }
    if (!clip->chunk)
        return;  // never played
    for (int i = 0; i < kChannels; ++i)
        if (Mix_Playing(i) && Mix_GetChunk(i) == clip->chunk)
            Mix_HaltChannel(i);
}

void AudioFree(AudioClip* clip) {
    if (!clip)
        return;
    AudioStop(clip);
    if (clip->chunk)
        Mix_FreeChunk(clip->chunk);  // also halts any channel still naming it
    if (clip->music)
        Mix_FreeMusic(clip->music);
    if (g_currentMusic == clip)
        g_currentMusic = nullptr;
    delete clip;
}

void AudioPlay(AudioClip* clip, bool loop) {
    if (!g_ready || !clip)
        return;
    if (clip->isMidi) {
        if (Mix_PlayMusic(clip->music, loop ? -1 : 0) == 0)
            g_currentMusic = clip;
        return;
    }
    if (DecodeDeferred(clip))
        Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
}

bool AudioIsPlaying(const AudioClip* clip) {
    if (!g_ready || !clip)
        return false;
    if (clip->isMidi)
        return g_currentMusic == clip && Mix_PlayingMusic();
    if (!clip->chunk)
        return false;
    for (int i = 0; i < kChannels; ++i)
        if (Mix_Playing(i) && Mix_GetChunk(i) == clip->chunk)
            return true;
    return false;
}

}  // namespace platform
