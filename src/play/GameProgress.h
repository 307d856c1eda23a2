#pragma once
// A player's progress in one game mode, held in its stored form: 23 guarded
// words (each value masked, a masked mirror of every value word, a checksum),
// so that a hand-edited save reads as zeros.
#include <cstdint>

#include "engine/core/String.h"

class InputStream;
class OutputStream;

// The shared game mode values that have a save folder.
enum GameMode : int {
    kGameModeClassic = 0,
    kGameModeRelax = 1,
    kGameModeShortGame = 2,
};
// GetModeFolder's mode for the player's trophy and tutorial folder.
constexpr int kModeFolderHallOfFame = -1;

class GameProgress {
public:
    static constexpr int kValueCount = 11;
    static constexpr int kWordCount = 2 * kValueCount + 1;
    static constexpr int kRecordSize = 4 * kWordCount;  // 92 bytes

    GameProgress();

    // Every value 0 (value words, mirrors, checksum). 1.
    int Reset();
    // Recomputes the checksum word. 1.
    int UpdateChecksum();
    // 1 when every mirror matches its value word and the checksum matches.
    // Every getter asks, so the answer is worked out whenever the words
    // change and kept: any write of a word makes it stale.
    // GameProgress.KeptCheckIsTheCheckWorkedOutAfresh compares the two.
    int Verify() const { return m_bPasses ? 1 : 0; }

    // Each getter gives 0 when the record fails the check.
    int GetMode() const { return GetValue(kIndexMode); }
    // Colour 0..3; 0 for any other colour.
    int GetEggLevel(int nColour) const;
    int GetBoardSize() const { return GetValue(kIndexBoardSize); }
    int GetAngelRuzo() const { return GetValue(kIndexAngelRuzo); }
    int GetStage() const { return GetValue(kIndexStage); }
    int GetMoney() const { return GetValue(kIndexMoney); }
    int GetTotalScore() const { return GetValue(kIndexTotalScore); }
    int GetComboShot() const { return GetValue(kIndexComboShot); }

    // Stores the mode whether or not the record passes the check. 1.
    int SetMode(int nMode);
    // The other setters store 0 instead of the value when the record fails
    // the check; then the mirror and the checksum. 1. SetEggLevel ignores a
    // colour outside 0..3 and answers 0.
    int SetEggLevel(int nColour, int nLevel);
    int SetBoardSize(int nValue) { return SetGuardedValue(kIndexBoardSize, nValue); }
    int SetAngelRuzo(int nValue) { return SetGuardedValue(kIndexAngelRuzo, nValue); }
    int SetStage(int nValue) { return SetGuardedValue(kIndexStage, nValue); }
    int SetMoney(int nValue) { return SetGuardedValue(kIndexMoney, nValue); }
    int SetTotalScore(int nValue) { return SetGuardedValue(kIndexTotalScore, nValue); }
    int SetComboShot(int nValue) { return SetGuardedValue(kIndexComboShot, nValue); }

    // The 23 words, little-endian. 1.
    int Write(OutputStream* pStream) const;
    // Reads the 23 words; a record that fails the check is repaired: every
    // value but the mode becomes 0 (a damaged mode keeps the record failing,
    // so everything then reads 0). 1; 0 when the stream ended before the
    // whole record, and the record is then unchanged.
    int Read(InputStream* pStream);

    // Through the compressed container. SaveToFile: 0 when the file cannot be
    // opened or written (the old file is kept whole). LoadFromFile: 0 when the
    // file cannot be opened or holds less than a record (record unchanged).
    int SaveToFile(const String& sPath) const;
    int LoadFromFile(const String& sPath);

    // Stored word i (0..22), for the tests of the stored form.
    uint32_t GetWord(int nIndex) const { return m_auWords[nIndex]; }

private:
    enum : int {
        kIndexMode = 0,
        kIndexEggLevel0 = 1,
        kIndexBoardSize = 5,
        kIndexAngelRuzo = 6,
        kIndexStage = 7,
        kIndexMoney = 8,
        kIndexTotalScore = 9,
        kIndexComboShot = 10,
    };

    int GetValue(int nIndex) const;
    void StoreValue(int nIndex, int nValue);
    int SetGuardedValue(int nIndex, int nValue);
    uint32_t ComputeChecksum() const;
    bool CheckWords() const;

    uint32_t m_auWords[kWordCount];
    // CheckWords of the words as they stand.
    bool m_bPasses = false;
};

// The folder of the player's files for a mode: the profile folder ("profile\"
// + the player's name, or "" with no player) followed by "HOF\" (-1),
// "Classic_Mode\" (0), "Relax_Mode\" (1) or "ShortGame_Mode\" (2); any other
// mode adds nothing. Every missing level of the folder is created, so a first
// save finds its folder. A profile folder with a component that could lead
// out of the save tree (empty, ".", "..", a '/', a ':' or a control byte) is
// refused: nothing is created (the profile scene never makes such a name).
String GetModeFolder(int nMode, const String& sProfileFolder);
