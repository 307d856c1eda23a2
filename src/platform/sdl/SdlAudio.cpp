#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/Audio.h"
#include "platform/Files.h"

namespace platform {

struct AudioClip {
    bool isMidi = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

namespace {

constexpr int kChannels = 64;

bool g_ready = false;
const AudioClip* g_currentMusic = nullptr;  // the MIDI clip last started

}  // namespace

bool AudioInit() {
    if (g_ready)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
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

AudioClip* AudioLoad(const char* gamePath, bool isMidi) {
    if (!g_ready || !gamePath)
        return nullptr;
    std::string host;
    if (!ResolveGamePath(gamePath, &host) || !FileExists(gamePath))
        return nullptr;
    AudioClip* clip = new AudioClip;
    clip->isMidi = isMidi;
    if (isMidi)
        clip->music = Mix_LoadMUS(host.c_str());
    else
        clip->chunk = Mix_LoadWAV(host.c_str());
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
    Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
}

bool AudioIsPlaying(const AudioClip* clip) {
    if (!g_ready || !clip)
        return false;
    if (clip->isMidi)
        return g_currentMusic == clip && Mix_PlayingMusic();
    for (int i = 0; i < kChannels; ++i)
        if (Mix_Playing(i) && Mix_GetChunk(i) == clip->chunk)
            return true;
    return false;
}

}  // namespace platform
