#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/Audio.h"
#include "platform/Files.h"

namespace {

// A 100 ms mono 16-bit tone at 22,050 Hz.
void WriteShortWav(const std::string& path) {
    const uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 25) % 2 ? 6000 : -6000));
}

// Polls until the clip's playing state is `want`, for up to five seconds.
bool WaitPlaying(const platform::AudioClip* clip, bool want) {
    for (int i = 0; i < 500; ++i) {
        if (platform::AudioIsPlaying(clip) == want)
            return true;
        SDL_Delay(10);
    }
    return false;
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/plomver_sdlaudio_XXXXXX";
        m_dir = mkdtemp(tmpl);
        platform::SetBaseFolder(m_dir);
        WriteShortWav(m_dir + "/Cue.Wav");
    }
    void TearDown() override {
        platform::AudioShutdown();
        platform::SetBaseFolder("");
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    std::string m_dir;
};

TEST_F(SdlAudio, OneShotLoopAndIndependentClips) {
    ASSERT_TRUE(platform::AudioInit()) << SDL_GetError();
    EXPECT_FALSE(platform::AudioInit());
    platform::AudioClip* a = platform::AudioLoad("cue.wav", false);
    platform::AudioClip* b = platform::AudioLoad("Cue.Wav", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(platform::AudioLoad("missing.wav", false), nullptr);
    // A wave is decoded at its first play, but a file that is no sound at
    // all is still refused at load.
    {
        std::ofstream(m_dir + "/Text.Wav") << "not a sound file, only some text in it";
        std::ofstream(m_dir + "/Short.Wav") << "RIFF";
    }
    EXPECT_EQ(platform::AudioLoad("Text.Wav", false), nullptr);
    EXPECT_EQ(platform::AudioLoad("Short.Wav", false), nullptr);

    platform::AudioPlay(a, false);
    EXPECT_TRUE(platform::AudioIsPlaying(a));
    EXPECT_FALSE(platform::AudioIsPlaying(b));
    EXPECT_TRUE(WaitPlaying(a, false));

    platform::AudioPlay(a, true);
    platform::AudioPlay(b, true);
    SDL_Delay(250);  // longer than the clip: a loop keeps playing
    EXPECT_TRUE(platform::AudioIsPlaying(a));
    platform::AudioStop(b);
    EXPECT_FALSE(platform::AudioIsPlaying(b));
    EXPECT_TRUE(platform::AudioIsPlaying(a));

    platform::AudioFree(a);
    platform::AudioFree(b);
    EXPECT_TRUE(platform::AudioShutdown());
    EXPECT_FALSE(platform::AudioShutdown());
    EXPECT_EQ(platform::AudioLoad("Cue.Wav", false), nullptr);
}

// A mono 22,050 Hz wave of the given format fields, with an optional chunk
// before the data chunk (dataBytes < 0: no data chunk at all).
void WriteWave(const std::string& path, uint16_t format, uint16_t align, uint16_t bits, uint32_t extraChunk,
               int dataBytes) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(1000);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(format);
    u16(1);
    u32(22050);
    u32(22050u * align);
    u16(align);
    u16(bits);
    if (extraChunk > 0) {
        f.write("LIST", 4);
        u32(extraChunk);
        for (uint32_t i = 0; i < extraChunk + (extraChunk & 1); ++i)
            f.put('x');
    }
    if (dataBytes >= 0) {
        f.write("data", 4);
        u32(static_cast<uint32_t>(dataBytes));
        for (int i = 0; i < dataBytes; ++i)
            f.put(0);
    }
}

// Loading a wave answers as decoding it would, though the decoding waits for
// the first play: a header that looks right over a body the mixer refuses is
// refused at load.
TEST_F(SdlAudio, WaveLoadAnswersAsDecoding) {
    ASSERT_TRUE(platform::AudioInit()) << SDL_GetError();
    struct Case {
        const char* name;
        uint16_t format, align, bits;
        uint32_t extraChunk;
        int dataBytes;
        bool loads;
    } cases[] = {
        {"Plain.Wav", 1, 2, 16, 0, 4410, true},
        {"OddChunk.Wav", 1, 2, 16, 5, 4410, true},  // padded to an even size
        {"EvenChunk.Wav", 1, 2, 16, 6, 4410, true},
        {"Empty.Wav", 1, 2, 16, 0, 0, true},
        {"NoData.Wav", 1, 2, 16, 0, -1, false},
        {"NoDataAfterChunk.Wav", 1, 2, 16, 7, -1, false},
        {"AlignZero.Wav", 1, 0, 16, 0, 100, false},
        {"AlignOdd.Wav", 1, 3, 16, 0, 100, false},
        {"Float16.Wav", 3, 2, 16, 0, 100, false},
        {"Float32.Wav", 3, 4, 32, 0, 4410, true},
    };
    for (const Case& c : cases) {
        WriteWave(m_dir + "/" + c.name, c.format, c.align, c.bits, c.extraChunk, c.dataBytes);
        platform::AudioClip* clip = platform::AudioLoad(c.name, false);
        EXPECT_EQ(clip != nullptr, c.loads) << c.name;
        if (clip) {
            platform::AudioPlay(clip, false);  // decodes; must not fail now
            EXPECT_TRUE(platform::AudioIsPlaying(clip) || c.dataBytes == 0) << c.name;
        }
        platform::AudioFree(clip);
    }
}

}  // namespace
