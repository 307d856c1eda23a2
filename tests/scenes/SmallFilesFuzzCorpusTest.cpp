// Every seed of the small save files' fuzz targets runs through the same
// checks as under the fuzzer, and each is taken or refused as its name says:
// a name of 255 bytes is a player's, one of 256 bytes is none.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/SmallFilesFuzzing.h"
#include "support/TempFolder.h"

namespace {

std::map<std::string, std::vector<uint8_t>> Seeds(const char* target) {
    std::map<std::string, std::vector<uint8_t>> seeds;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/" + target)) {
        std::ifstream f(e.path(), std::ios::binary);
        seeds[e.path().filename().string()] =
            std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    return seeds;
}

template <class Decode>
void ExpectSeeds(const char* target, const std::map<std::string, bool>& taken, Decode decode) {
    const auto seeds = Seeds(target);
    EXPECT_EQ(seeds.size(), taken.size()) << target;
    for (const auto& [name, bytes] : seeds) {
        ASSERT_TRUE(taken.count(name)) << target << "/" << name;
        EXPECT_EQ(decode(bytes.data(), bytes.size()), taken.at(name)) << target << "/" << name;
    }
}

TEST(SmallFilesFuzzCorpus, HighScoreSeeds) {
    testsupport::TempFolder tmp;
    ExpectSeeds("fuzz_hscore", {{"defaults", true}, {"longest_name", true}, {"name_too_long", false}},
                smallfilesfuzz::DecodeHighScores);
}

TEST(SmallFilesFuzzCorpus, SoundSettingSeeds) {
    testsupport::TempFolder tmp;
    ExpectSeeds("fuzz_sound_setting", {{"off", true}, {"on", true}, {"short", false}},
                smallfilesfuzz::DecodeSoundSetting);
    const auto off = Seeds("fuzz_sound_setting").at("off");
    smallfilesfuzz::DecodeSoundSetting(off.data(), off.size());
    EXPECT_EQ(ShareData::ReadSoundSetting(), 0);
}

TEST(SmallFilesFuzzCorpus, PlayerNameSeeds) {
    testsupport::TempFolder tmp;
    ShareData share;
    ExpectSeeds("fuzz_player_name",
                {{"alpha", true}, {"longest", true}, {"too_long", false}, {"zero_inside", true}},
                [&](const uint8_t* data, size_t size) { return smallfilesfuzz::DecodePlayerName(&share, data, size); });
    const auto longest = Seeds("fuzz_player_name").at("longest");
    smallfilesfuzz::DecodePlayerName(&share, longest.data(), longest.size());
    EXPECT_EQ(share.m_sPlayerName.GetLength(), 255);
    EXPECT_EQ(share.GetProfileFolder(), String("profile\\") + String(std::string(255, 'p').c_str()));
}

TEST(SmallFilesFuzzCorpus, ReplaySummarySeeds) {
    testsupport::TempFolder tmp;
    // A stage file whose checksum at the end is damaged: its records read.
    ExpectSeeds("fuzz_replay_summary", {{"damaged_tail.RP", true}, {"head.RP", true}, {"stage.RP", true}},
                smallfilesfuzz::DecodeReplaySummary);
    // Bytes that are no stage file are listed with empty records.
    const uint8_t junk[3] = {1, 2, 3};
    EXPECT_FALSE(smallfilesfuzz::DecodeReplaySummary(junk, sizeof junk));
}

}  // namespace
