#pragma once
// One value per tutorial page, each held as two masked copies; a page counts
// as shown once its value is above 0. Saved as "TTR.dat" in the player's
// hall-of-fame folder.
#include <cstdint>

#include "engine/core/String.h"

class InputStream;
class OutputStream;

// The pages, by the event that shows them.
enum TutorialPage : int {
    kTutorialGroups = 0,
    kTutorialPowerGauge = 1,
    kTutorialMoney = 2,
    kTutorialReplay = 3,
    kTutorialSmallTablet = 4,
    kTutorialMediumTablet = 5,
    kTutorialLargeTablet = 6,
    kTutorialSpecialEgg = 7,
    kTutorialComboShot = 8,
    kTutorialAngelEggs = 9,
    kTutorial80Percent = 10,
    kTutorial90Percent = 11,
};

constexpr const char* kTutorialFileName = "TTR.dat";

class TutorialFlags {
public:
    static constexpr int kCount = 12;
    static constexpr int kRecordSize = 2496;

    // The guarded pair of a value: (v ^ mask 1, v ^ mask 2). The trophy
    // counters use the same pair.
    static void EncodeValue(int nValue, uint32_t* puCopyOne, uint32_t* puCopyTwo);
    // Decodes the pair into *pnValue; 1 when both copies agree.
    static int DecodeValue(uint32_t uCopyOne, uint32_t uCopyTwo, int* pnValue);

    TutorialFlags();
    virtual ~TutorialFlags() = default;

    // Index outside 0..11: 0, nothing stored. Else both copies, 1.
    int SetValue(int nValue, int nIndex);
    // Index outside 0..11: 0. A pair whose copies disagree is rewritten as 0
    // and reads 0.
    int GetValue(int nIndex);
    int IsShown(int nIndex) { return GetValue(nIndex) > 0 ? 1 : 0; }
    // GetValue for every page. 1.
    int Validate();

    // The 2496-byte record. Read: 1, then Validate; 0 when the stream ended
    // early (values unchanged).
    int Write(OutputStream* pStream) const;
    int Read(InputStream* pStream);
    // Through the compressed container. 0 when the file cannot be opened or
    // written (the old file is kept whole) / opened or read whole (values
    // unchanged).
    int Save(const String& sPath) const;
    int Load(const String& sPath);

private:
    uint32_t m_auCopyOne[kCount];
    uint32_t m_auCopyTwo[kCount];
};
