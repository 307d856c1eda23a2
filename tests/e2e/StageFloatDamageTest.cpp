// A resumed stage whose floats were damaged one at a time: every float of the
// stage record, the board and the angel eggs of a checked-in stage gets each
// value of a table of extremes in turn, and every file the resume accepts is
// played for 300 frames, drawn, through the real play scene; the replay gets
// each extreme in every frame's floats and is replayed for 300 frames. In the
// sanitizer build an undefined conversion or overflow anywhere on those paths
// fails the test. Where each float lies is found from the writers: a record
// is written, one value is changed, and the word that changed is its place.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/StageFuzzing.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/Stream.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/ReplayEvent.h"
#include "play/TrophyCounters.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

const float kDamage[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         3e38f,
                         -3e38f,
                         2147483648.0f,
                         -2147483648.0f,
                         -0.0f};

struct Field {
    std::string sName;
    size_t nOffset;
};

// The stage inside a checked-in container file (read through the game's
// reader from the current base folder).
Bytes ReadStage(const char* pName) {
    {
        std::ifstream f(std::string(PLOMVER_SOURCE_DIR) + "/tests/e2e/data/" + pName, std::ios::binary);
        std::ofstream out(platform::GetBaseFolder() + "/stage.opt", std::ios::binary);
        out << f.rdbuf();
    }
    Bytes content;
    CompressedFileReader r;
    if (!r.Open("stage.opt", 1 << 20))
        return content;
    content.resize(static_cast<size_t>(r.GetSize()));
    r.Read(content.data(), static_cast<unsigned>(content.size()));
    return content;
}

float FromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

float FloatAt(const Bytes& b, size_t o) {
    float f;
    std::memcpy(&f, b.data() + o, 4);
    return f;
}
int32_t IntAt(const Bytes& b, size_t o) {
    int32_t n;
    std::memcpy(&n, b.data() + o, 4);
    return n;
}
void PutFloat(Bytes& b, size_t o, float f) { std::memcpy(b.data() + o, &f, 4); }

template <class T>
Bytes Saved(const T& record) {
    MemoryWriter w;
    record.Save(&w);
    return w.GetBytes();
}

// The offsets of the 4-byte words that differ between two writes of one record.
std::vector<size_t> ChangedWords(const Bytes& a, const Bytes& b) {
    std::vector<size_t> out;
    for (size_t o = 0; o + 4 <= a.size() && o + 4 <= b.size(); o += 4)
        if (std::memcmp(a.data() + o, b.data() + o, 4) != 0)
            out.push_back(o);
    return out;
}

// Changes the float, writes the record, restores it: the one word that moved.
template <class T>
size_t PlaceOf(T& record, float& fField) {
    const Bytes before = Saved(record);
    const float fOld = fField;
    fField = fOld == 1234.5f ? 4321.25f : 1234.5f;
    const Bytes after = Saved(record);
    fField = fOld;
    const std::vector<size_t> words = ChangedWords(before, after);
    EXPECT_EQ(words.size(), 1u);
    return words.empty() ? 0 : words[0];
}

// Board::Save is not const; a thin wrapper gives it the shape Saved expects.
struct BoardRecord {
    Board& board;
    void Save(OutputStream* p) const { board.Save(p); }
};

// The floats of the angel record, by offset within one record.
std::vector<Field> AngelFloats() {
    AngelEgg a;
    std::vector<Field> out;
    auto one = [&](const char* pName, auto set) {
        const Bytes before = Saved(a);
        set();
        const std::vector<size_t> words = ChangedWords(before, Saved(a));
        ASSERT_EQ(words.size(), 1u) << pName;
        out.push_back({pName, words[0]});
    };
    one("position x", [&] { a.SetPosition(Vec2(7.0f, 0.0f)); });
    one("position y", [&] { a.SetPosition(Vec2(7.0f, 9.0f)); });
    one("target x", [&] { a.SetTarget(Vec2(5.0f, 0.0f)); });
    one("target y", [&] { a.SetTarget(Vec2(5.0f, 3.0f)); });
    one("time", [&] { a.SetTime(2.0f); });
    one("move duration", [&] { a.SetMoveDuration(4.0f); });
    // A hidden angel without a board only advances its time and move timer.
    a.SetHidden(1);
    const Bytes before = Saved(a);
    a.Update(0.25f);
    std::vector<size_t> words = ChangedWords(before, Saved(a));
    EXPECT_EQ(words.size(), 2u);
    for (size_t o : words)
        if (o != out[4].nOffset)
            out.push_back({"move timer", o});
    EXPECT_EQ(out.size(), 7u);
    return out;
}

// Every float of the stage file, found from the writers of its parts.
std::vector<Field> StageFloats(const Bytes& stage, PlayScene& scene) {
    std::vector<Field> out;
    MemoryWriter progress, recording, trophies, board;
    scene.GetProgress().Write(&progress);
    scene.GetRecording().Write(&recording);
    TrophyCounters().Write(&trophies);
    Board& b = *scene.GetBoard();
    b.Save(&board);

    // The progress records, the seed, the recording and the counters come
    // first; then the generator counter, the stage clock and the summed time.
    const size_t nCounter = 2 * progress.GetBytes().size() + 4 + recording.GetBytes().size() + trophies.GetBytes().size();
    out.push_back({"stage clock", nCounter + 4});
    out.push_back({"summed frame time", nCounter + 8});
    EXPECT_EQ(FloatAt(stage, nCounter + 4), scene.GetStageClock());
    EXPECT_EQ(FloatAt(stage, nCounter + 8), scene.GetSummedFrameTime());

    const size_t nBoard = nCounter + 12;
    BoardRecord rec{b};
    auto board_field = [&](std::string sName, float& f) { out.push_back({sName, nBoard + PlaceOf(rec, f)}); };
    board_field("board time since click", b.m_fTimeSinceClick);
    board_field("board removal effect duration", b.m_fRemovalEffectDuration);
    board_field("board gravity", b.m_fGravity);
    for (int c = 0; c < b.GetColumns(); ++c)
        for (int r = 0; r < b.GetRows(); ++r)
            if (BoardCell* p = b.CellAt(c, r)) {
                const std::string at = " of cell " + std::to_string(c) + "," + std::to_string(r);
                board_field("egg x" + at, p->vPos.x);
                board_field("egg y" + at, p->vPos.y);
                board_field("egg speed" + at, p->fSpeed);
                board_field("egg fall time" + at, p->fFallTime);
            }
    for (int i = 0; i < b.m_aEffectPos.GetCount(); ++i) {
        board_field("effect x " + std::to_string(i), b.m_aEffectPos[i].x);
        board_field("effect y " + std::to_string(i), b.m_aEffectPos[i].y);
        board_field("effect age " + std::to_string(i), b.m_aEffectAge[i]);
    }
    // The groups list closes the board record: a size and a point each.
    const SortedGroupList& groups = b.GetGroups();
    const size_t nBoardEnd = nBoard + board.GetBytes().size();
    for (int i = 0; i < groups.GetCount(); ++i) {
        const size_t o = nBoardEnd - 12 * static_cast<size_t>(groups.GetCount() - i);
        EXPECT_EQ(FloatAt(stage, o + 4), groups.PointAt(i).x);
        EXPECT_EQ(FloatAt(stage, o + 8), groups.PointAt(i).y);
        out.push_back({"group column " + std::to_string(i), o + 4});
        out.push_back({"group row " + std::to_string(i), o + 8});
    }

    // After the board: the displayed score, two strings, the time since the
    // last removal and its point, the cursor and the four mouse flags, the
    // gauge, the door timer, the entering flag and the angel count.
    size_t o = nBoardEnd;
    out.push_back({"displayed score", o});
    o += 4;
    const size_t nGain = static_cast<size_t>(IntAt(stage, o));
    EXPECT_EQ(nGain, static_cast<size_t>(scene.GetGainText().GetLength()));
    o += 4 + nGain;
    o += 4 + static_cast<size_t>(IntAt(stage, o));
    out.push_back({"time since removal", o});
    out.push_back({"removal point x", o + 4});
    out.push_back({"removal point y", o + 8});
    o += 12 + 6 * 4;
    out.push_back({"gauge", o});
    EXPECT_EQ(FloatAt(stage, o), scene.GetGauge());
    out.push_back({"door timer", o + 4});
    o += 12;
    EXPECT_EQ(IntAt(stage, o), scene.GetAngelCount());
    o += 4;
    const std::vector<Field> angel = AngelFloats();
    const size_t nAngelBytes = Saved(AngelEgg()).size();
    for (int i = 0; i < scene.GetAngelCount(); ++i)
        for (const Field& f : angel)
            out.push_back({"angel " + std::to_string(i) + " " + f.sName, o + nAngelBytes * i + f.nOffset});
    EXPECT_EQ(o + nAngelBytes * scene.GetAngelCount(), stage.size());
    return out;
}

// The checked-in resumed stage, loaded and checked against its writer, with
// every float of it found.
struct LoadedStage {
    Bytes stage;
    PlayScene scene;
    std::vector<Field> fields;

    LoadedStage() {
        stage = ReadStage("resumed_stage.opt");
        EXPECT_FALSE(stage.empty());
        MemoryReader in(stage.data(), static_cast<unsigned>(stage.size()));
        if (scene.LoadGame(&in) != 1) {
            ADD_FAILURE() << "the checked-in stage does not load";
            return;
        }
        MemoryWriter again;
        scene.SaveGame(&again);
        EXPECT_EQ(again.GetBytes(), stage);  // the layout below is the writer's
        EXPECT_GT(scene.GetAngelCount(), 0);
        fields = StageFloats(stage, scene);
    }
};

// The floats in groups, each group a test of its own so that they run side
// by side: a field belongs to the group one of whose prefixes starts its name.
struct FieldGroup {
    const char* name;
    std::vector<const char*> prefixes;

    bool Has(const Field& f) const {
        for (const char* p : prefixes)
            if (f.sName.rfind(p, 0) == 0)
                return true;
        return false;
    }
};

const FieldGroup kFieldGroups[] = {
    {"StageClocksAndBoardTimers", {"stage clock", "summed frame time", "board "}},
    {"EggX", {"egg x "}},
    {"EggY", {"egg y "}},
    {"EggSpeed", {"egg speed "}},
    {"EggFallTime", {"egg fall time "}},
    {"EffectsAndGroups", {"effect ", "group "}},
    {"SceneAfterTheBoard", {"displayed score", "time since removal", "removal point ", "gauge", "door timer"}},
    {"Angels", {"angel "}},
};

// A group prints as its name (in the lists of tests too).
void PrintTo(const FieldGroup& g, std::ostream* os) { *os << g.name; }

class FloatGroupDamage : public ::testing::TestWithParam<FieldGroup> {};

}  // namespace

// The groups together hold every float once, so none is left out of the
// damage below; and over all floats the resume accepts at least as many of
// the damaged files as there are floats (-0 is a value every float may hold).
TEST(StageFloatDamage, EveryFloatOfAResumedStageIsInOneGroup) {
    testsupport::TempFolder folder(testsupport::MemoryTempParent());
    const LoadedStage loaded;
    ASSERT_GT(loaded.fields.size(), 200u);
    int nAccepted = 0;
    for (const Field& f : loaded.fields) {
        int nGroups = 0;
        for (const FieldGroup& g : kFieldGroups)
            nGroups += g.Has(f) ? 1 : 0;
        EXPECT_EQ(nGroups, 1) << f.sName;
        for (float v : kDamage) {
            Bytes damaged = loaded.stage;
            PutFloat(damaged, f.nOffset, v);
            PlayScene probe;
            MemoryReader in(damaged.data(), static_cast<unsigned>(damaged.size()));
            nAccepted += probe.LoadGame(&in) == 1 ? 1 : 0;
        }
    }
    EXPECT_GE(nAccepted, static_cast<int>(loaded.fields.size()));
}

TEST_P(FloatGroupDamage, EveryFloatOfAResumedStageTakesEveryExtreme) {
    testsupport::TempFolder folder(testsupport::MemoryTempParent());
    const LoadedStage loaded;
    const FieldGroup& group = GetParam();
    std::vector<Field> fields;
    for (const Field& f : loaded.fields)
        if (group.Has(f))
            fields.push_back(f);
    ASSERT_FALSE(fields.empty());

    stagefuzz::CopyContent(PLOMVER_GAME_DIR);
    stagefuzz::StageGame game;
    int nAccepted = 0;
    for (const Field& f : fields) {
        for (float v : kDamage) {
            SCOPED_TRACE(f.sName + " = " + std::to_string(v));
            Bytes damaged = loaded.stage;
            PutFloat(damaged, f.nOffset, v);
            PlayScene probe;
            MemoryReader in(damaged.data(), static_cast<unsigned>(damaged.size()));
            const bool bAccepted = probe.LoadGame(&in) == 1;
            // A value that is not a number never gets into a stage.
            if (!std::isfinite(v)) {
                EXPECT_FALSE(bAccepted);
            }
            // A refused file starts the same new stage whatever it held:
            // only what the resume accepts is played.
            if (!bAccepted)
                continue;
            ++nAccepted;
            game.WriteStageFiles(damaged.data(), damaged.size());
            game.Run(PlayScene::kScenePlay, stagefuzz::kFramesPerScene);
        }
    }
    // Each group takes some extreme in a stage that plays.
    EXPECT_GT(nAccepted, 0);
}

INSTANTIATE_TEST_SUITE_P(StageFloatDamage, FloatGroupDamage, ::testing::ValuesIn(kFieldGroups),
                         [](const ::testing::TestParamInfo<FieldGroup>& info) { return info.param.name; });

TEST(StageFloatDamage, EveryFrameOfAReplayTakesEveryExtreme) {
    testsupport::TempFolder folder(testsupport::MemoryTempParent());
    const Bytes stage = ReadStage("resumed_stage.opt");
    PlayScene loaded;
    MemoryReader in(stage.data(), static_cast<unsigned>(stage.size()));
    ASSERT_EQ(loaded.LoadGame(&in), 1);

    // The frame record's floats, from its writer: a value whose four bytes
    // all differ from 0 shows where each one starts.
    ReplayEvent e;
    auto written = [&] {
        MemoryWriter w;
        e.Write(&w);
        return w.GetBytes();
    };
    auto first_change = [](const Bytes& a, const Bytes& b) {
        size_t i = 0;
        while (i < a.size() && a[i] == b[i])
            ++i;
        return i;
    };
    const Bytes plain = written();
    e.SetElapsedTime(FromBits(0x3F812345u));
    const Bytes withStep = written();
    e.SetTime(FromBits(0x3F812345u));
    const Bytes withClock = written();
    const std::vector<size_t> floats = {first_change(plain, withStep), first_change(withStep, withClock)};
    ASSERT_LE(floats[0] + 4, plain.size());
    ASSERT_LE(floats[1] + 4, plain.size());

    MemoryWriter progress;
    loaded.GetProgress().Write(&progress);
    const size_t nFrames = 2 * progress.GetBytes().size() + 4 + 4;
    const int nCount = loaded.GetRecording().GetCount();
    ASSERT_GT(nCount, 300);
    ASSERT_EQ(IntAt(stage, nFrames - 4), nCount);

    stagefuzz::CopyContent(PLOMVER_GAME_DIR);
    stagefuzz::StageGame game;
    for (float v : kDamage) {
        SCOPED_TRACE(std::to_string(v));
        Bytes damaged = stage;
        for (int i = 0; i < nCount; ++i)
            for (size_t o : floats)
                PutFloat(damaged, nFrames + plain.size() * static_cast<size_t>(i) + o, v);
        PlayScene probe;
        MemoryReader head(damaged.data(), static_cast<unsigned>(damaged.size()));
        // A recording of frames that run backwards or are not numbers is
        // refused whole; one that can be played is played.
        if (!probe.ReadReplayHead(&head)) {
            EXPECT_EQ(probe.GetRecording().GetCount(), 0);
        }
        game.WriteStageFiles(damaged.data(), damaged.size());
        game.Run(PlayScene::kSceneReplay, stagefuzz::kFramesPerScene);
    }
}
