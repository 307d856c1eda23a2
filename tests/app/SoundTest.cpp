/*
 * Tests of Sound against the headless audio backend, which records each device call so their order
 * and clip ids can be checked. InitSound opens the device once. Each Sound joins a registry when
 * made and leaves it when deleted. ShutdownSound frees the registered clips from last to first and
 * then closes the device, after which loads fail. Without a device, Init, Load and Shutdown return
 * 0 and nothing plays.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/app/Sound.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/ContentMissLog.h"

namespace {

namespace hl = platform::headless;

// Each recorded call becomes its op followed by its clip id, leaving the id out when it is 0.
std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const hl::AudioCall& c : hl::GetAudioCalls())
        ops.push_back(c.op + (c.clipId ? " " + std::to_string(c.clipId) : ""));
    return ops;
}

TEST(Sound, MidiPathTest) {
    const struct {
        const char* path;
        bool midi;
    } cases[] = {{"a.MID", true}, {"x.Mid", true}, {"song.RMI", true}, {"Data\\Sound\\M_01.Wav", false},
                 {"ab", false},   {"mid", true},   {"", false},        {"x.midi", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Sound::IsMidiPath(c.path), c.midi) << c.path;
}

TEST(Sound, WithoutDeviceEverythingIsSilent) {
    apptest::TempGameFolder dir;
    dir.WriteFile("a.wav", "RIFF");
    // The device is missing only for InitSound and is made available again afterwards. The Sound
    // built after that still stays silent, because no device was opened.
    hl::SetAudioDeviceAvailable(false);
    EXPECT_EQ(InitSound(), 0);
    hl::SetAudioDeviceAvailable(true);
    Sound s;
    EXPECT_EQ(s.Load("a.wav"), 0);
    s.Play(1);
    s.Stop();
    EXPECT_EQ(s.IsPlaying(), 0);
    EXPECT_EQ(ShutdownSound(), 0);
    EXPECT_EQ(s.Load(""), 0);
}

TEST(Sound, LifecycleRegistryAndIndependentInstances) {
    apptest::TempGameFolder dir;
    dir.WriteFile("P_01.Wav", "RIFF");
    hl::ClearAudioCalls();
    ASSERT_EQ(InitSound(), 1);
    EXPECT_EQ(InitSound(), 0);  // already open

    // The count is read first and then compared against, since Sounds made elsewhere may already
    // be registered.
    const int before = GetSoundRegistry().GetCount();
    Sound* a = new Sound;
    Sound* b = new Sound;
    Sound* gone = new Sound;
    EXPECT_EQ(GetSoundRegistry().GetCount(), before + 3);
    delete gone;
    EXPECT_EQ(GetSoundRegistry().GetCount(), before + 2);

    EXPECT_EQ(a->Load("p_01.wav"), 1);  // case-blind file name
    EXPECT_EQ(a->Load("P_01.Wav"), 1);  // a second load frees the first clip
    EXPECT_EQ(b->Load("P_01.Wav"), 1);
    {
        testsupport::ContentMissLog misses;
        // A failed load leaves b with no clip. IsLoaded is 0 afterwards, and the miss is logged
        // with a "sound" tag.
        EXPECT_EQ(b->Load("missing.wav"), 0);
        EXPECT_EQ(misses.Misses(), std::vector<std::string>({"sound\tmissing.wav"}));
    }
    EXPECT_EQ(b->IsLoaded(), 0);
    EXPECT_EQ(b->Load("P_01.Wav"), 1);
    a->Play(0);
    a->Play(0);
    b->Play(1);
    // a's two Play calls start two instances and b's one starts a third, so three are playing.
    EXPECT_EQ(hl::GetPlayingInstanceCount(), 3);
    a->Stop();  // every instance of a, none of b
    EXPECT_EQ(a->IsPlaying(), 0);
    EXPECT_EQ(b->IsPlaying(), 1);

    // The clips a and b hold now: the second of each one's two loads (clip
    // ids go on counting across the whole process, so they are read here).
    std::vector<int> loaded;
    for (const hl::AudioCall& c : hl::GetAudioCalls())
        if (c.op == "load") loaded.push_back(c.clipId);
    // The failed load of missing.wav records no load call, so the four loads belong to a, a, b, b
    // in that order. Indexes 1 and 3 are therefore the clips held at shutdown.
    ASSERT_EQ(loaded.size(), 4u);
    const std::string aClip = std::to_string(loaded[1]), bClip = std::to_string(loaded[3]);

    hl::ClearAudioCalls();
    EXPECT_EQ(ShutdownSound(), 1);
    // Unloaded last to first, then the device closes.
    EXPECT_EQ(Ops(), std::vector<std::string>({"free " + bClip, "free " + aClip, "shutdown"}));
    EXPECT_EQ(GetSoundRegistry().GetCount(), before);
    // After shutdown, a holds no clip and a new load is refused.
    EXPECT_EQ(a->IsLoaded(), 0);
    EXPECT_EQ(a->Load("P_01.Wav"), 0);
    delete a;
    delete b;
}

}  // namespace
