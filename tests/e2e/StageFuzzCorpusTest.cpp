// Every seed of fuzz_stage, resumed and replayed through the play scenes as
// the fuzzer plays them. The seeds named after a damage were once accepted:
// a frame time that is not a number, a run of frame times 3e9 s back (the
// last one drawn after a catch-up), a stage clock of
// 1e30 and an angel far off the board in automatic play reached undefined
// float-to-int conversions (the sanitizer build fails on those); a removal
// effect duration that is not a number kept its effects for ever, and an
// angel's move duration of 0 divided its flights by zero.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/StageFuzzing.h"
#include "engine/core/CompressedFile.h"
#include "support/TempFolder.h"

namespace {

std::vector<uint8_t> Seed(const std::string& sName) {
    std::ifstream f(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_stage/" + sName, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The stage inside a seed's container.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& bytes) {
    {
        std::ofstream out(platform::GetBaseFolder() + "/seed.opt", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CompressedFileReader r;
    std::vector<uint8_t> content;
    if (!r.Open("seed.opt", 1 << 20))
        return content;
    content.resize(static_cast<size_t>(r.GetSize()));
    r.Read(content.data(), static_cast<unsigned>(content.size()));
    return content;
}

}  // namespace

// What the resume and the replays make of each damage: refused files start a
// new stage or leave the replay at once. An angel 1e38 pixels off the board
// is further than any stage takes one: the resume refuses it, while the
// replay, which reads only the head, plays.
TEST(StageFuzzCorpus, DamagedStagesAreRefusedWhereRead) {
    testsupport::TempFolder folder;
    const struct {
        const char* pSeed;
        bool bResumes;
        bool bReplays;
    } cases[] = {
        {"resume_8s.opt", true, true},           {"nan_frame_time.opt", false, false},
        {"huge_frame_time.opt", false, false},   {"huge_clock.opt", false, true},
        {"nan_effect_duration.opt", false, true}, {"zero_angel_duration.opt", false, true},
        {"far_angel.opt", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pSeed);
        const std::vector<uint8_t> stage = Inflated(Seed(c.pSeed));
        ASSERT_FALSE(stage.empty());
        PlayScene resume;
        MemoryReader in(stage.data(), static_cast<unsigned>(stage.size()));
        EXPECT_EQ(resume.LoadGame(&in), c.bResumes ? 1 : 0);
        PlayScene replay;
        MemoryReader head(stage.data(), static_cast<unsigned>(stage.size()));
        EXPECT_EQ(replay.ReadReplayHead(&head), c.bReplays ? 1 : 0);
        EXPECT_EQ(replay.GetRecording().GetCount() > 0, c.bReplays);
    }
}

TEST(StageFuzzCorpus, EverySeedResumesAndReplays) {
    testsupport::TempFolder folder;
    stagefuzz::CopyContent(PLOMVER_GAME_DIR);
    stagefuzz::StageGame game;
    int nSeeds = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_stage")) {
        SCOPED_TRACE(e.path().string());
        std::ifstream f(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        stagefuzz::ExerciseStage(game, bytes.data(), bytes.size());
        ++nSeeds;
    }
    EXPECT_GE(nSeeds, 7);
}
