// The headless audio backend records every call instead of playing. A clip
// loads when its file exists. A one-shot instance counts as playing until
// EndOneShotSounds (the headless runner calls it once per frame); a looped
// one until it is stopped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace platform {
namespace headless {

struct AudioCall {
    std::string op;    // "init", "shutdown", "load", "free", "play", "loop", "stop"
    std::string path;  // the game path of the clip ("" for init and shutdown)
    int clipId = 0;    // 1, 2, ... in load order; 0 for init and shutdown
};

const std::vector<AudioCall>& GetAudioCalls();
void ClearAudioCalls();

// false: the next AudioInit fails, as on a machine without sound (default true).
void SetAudioDeviceAvailable(bool available);
// Runs inside AudioShutdown before the device closes (tests check what was
// saved by then). Empty by default.
void SetAudioShutdownHook(std::function<void()> hook);
// Ends every one-shot instance.
void EndOneShotSounds();
// Instances of all clips now playing.
int GetPlayingInstanceCount();

}  // namespace headless
}  // namespace platform
