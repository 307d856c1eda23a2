// Audio: wave files mixed over each other, MIDI files as the one music.
// Backends: platform/sdl (SDL2_mixer, 64 channels) and platform/headless
// (records every call, see HeadlessAudio.h). Without a device every call does
// nothing and loads fail.
#pragma once

namespace platform {

// One loaded file. Two loads of the same file are two clips.
struct AudioClip;

// Opens the audio device. False when already open or no device exists.
// Called once at start-up.
bool AudioInit();
// Closes the device; clips still loaded must have been freed first. False
// when it was not open. Called once at shutdown.
bool AudioShutdown();
bool AudioIsReady();

// Loads a game path as a wave (isMidi false) or MIDI file. Null without a
// device or when the file cannot be loaded.
AudioClip* AudioLoad(const char* gamePath, bool isMidi);
// Stops every instance of the clip, then frees it. Null is ignored.
void AudioFree(AudioClip* clip);

// A wave starts a new instance on a free channel each time, so quick repeats
// overlap; a MIDI clip replaces the music that plays. loop: repeat without
// end until stopped.
void AudioPlay(AudioClip* clip, bool loop);
// Stops every instance of this clip and of no other.
void AudioStop(AudioClip* clip);
// True while any instance of this clip plays.
bool AudioIsPlaying(const AudioClip* clip);

}  // namespace platform
