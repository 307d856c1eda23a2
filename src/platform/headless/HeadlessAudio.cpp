#include "platform/headless/HeadlessAudio.h"

#include "platform/Files.h"

namespace platform {

struct AudioClip {
    int id = 0;
    bool isMidi = false;
    std::string path;
    int oneShots = 0;
    bool looping = false;
};

namespace {

struct AudioState {
    bool available = true;
    bool ready = false;
    int nextId = 1;
    std::vector<headless::AudioCall> calls;
    std::vector<AudioClip*> clips;
    std::function<void()> shutdownHook;
    const AudioClip* currentMusic = nullptr;
};

AudioState& State() {
    static AudioState state;
    return state;
}

void Record(const char* op, const AudioClip* clip) {
    headless::AudioCall c;
    c.op = op;
    if (clip) {
        c.path = clip->path;
        c.clipId = clip->id;
    }
    State().calls.push_back(c);
}

void Silence(AudioClip* clip) {
    clip->oneShots = 0;
    clip->looping = false;
}

}  // namespace

bool AudioInit() {
    AudioState& s = State();
    if (s.ready || !s.available)
        return false;
    s.ready = true;
    Record("init", nullptr);
    return true;
}

bool AudioShutdown() {
    AudioState& s = State();
    if (!s.ready)
        return false;
    if (s.shutdownHook)
        s.shutdownHook();
    Record("shutdown", nullptr);
    for (AudioClip* c : s.clips)
        Silence(c);
    s.ready = false;
    return true;
}

bool AudioIsReady() { return State().ready; }

AudioClip* AudioLoad(const char* gamePath, bool isMidi) {
    AudioState& s = State();
    if (!s.ready || !gamePath || !FileExists(gamePath))
        return nullptr;
    AudioClip* clip = new AudioClip;
    clip->id = s.nextId++;
    clip->isMidi = isMidi;
    clip->path = gamePath;
    s.clips.push_back(clip);
    Record("load", clip);
    return clip;
}

void AudioFree(AudioClip* clip) {
    if (!clip)
        return;
    AudioState& s = State();
    Record("free", clip);
    for (size_t i = 0; i < s.clips.size(); ++i)
        if (s.clips[i] == clip) {
            s.clips.erase(s.clips.begin() + static_cast<long>(i));
            break;
        }
    if (s.currentMusic == clip)
        s.currentMusic = nullptr;
    delete clip;
}

void AudioPlay(AudioClip* clip, bool loop) {
    AudioState& s = State();
    if (!s.ready || !clip)
        return;
    Record(loop ? "loop" : "play", clip);
    if (clip->isMidi) {
        // The one music: a new one replaces what plays.
        for (AudioClip* c : s.clips)
            if (c->isMidi)
                Silence(c);
        s.currentMusic = clip;
    }
    if (loop)
        clip->looping = true;
    else
        ++clip->oneShots;
}

void AudioStop(AudioClip* clip) {
    if (!State().ready || !clip)
        return;
    Record("stop", clip);
    Silence(clip);
}

bool AudioIsPlaying(const AudioClip* clip) {
    if (!State().ready || !clip)
        return false;
    return clip->looping || clip->oneShots > 0;
}

namespace headless {

const std::vector<AudioCall>& GetAudioCalls() { return State().calls; }
void ClearAudioCalls() { State().calls.clear(); }
void SetAudioDeviceAvailable(bool available) { State().available = available; }
void SetAudioShutdownHook(std::function<void()> hook) { State().shutdownHook = std::move(hook); }

void EndOneShotSounds() {
    for (AudioClip* c : State().clips)
        c->oneShots = 0;
}

int GetPlayingInstanceCount() {
    int n = 0;
    for (const AudioClip* c : State().clips)
        n += c->oneShots + (c->looping ? 1 : 0);
    return n;
}

}  // namespace headless
}  // namespace platform
