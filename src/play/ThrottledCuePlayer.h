#pragma once

// What the angel eggs need of their scene: play a sound cue, no more often
// than the scene's minimum interval for that cue allows. The play scene
// implements it; an angel egg without one is silent.
class ThrottledCuePlayer {
public:
    virtual ~ThrottledCuePlayer() = default;
    // Plays cue nCue of the shared cue table when the sound is on and the
    // cue's interval has passed. 1.
    virtual int PlaySoundThrottled(int nCue) = 0;
};
